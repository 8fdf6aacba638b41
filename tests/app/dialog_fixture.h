/*
 * Gives each test a fresh dialog wired to its own fake services. Tests drive the controls by
 * resource id through the helpers, then look at the dialog's state or at the messages the fake has
 * gathered. The casts are unchecked, so an id must belong to a control of the expected kind.
 */
#pragma once
// A main dialog on fake services, with helpers to type and click as a user.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "picture_window.h"
#include "resource.h"
#include "services_fake.h"
#include "tarvel_dlg.h"

namespace tarvel {

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override { dlg = std::make_unique<CtarvelDlg>(services); }

    QString Text(int id) const { return qobject_cast<QLineEdit*>(dlg->Control(id))->text(); }
    // Inserting over a full selection replaces the old text and, unlike setText, still goes
    // through the box's validator.
    void Type(int id, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(dlg->Control(id));
        edit->selectAll();
        edit->insert(text);
    }
    void Click(int id) { qobject_cast<QAbstractButton*>(dlg->Control(id))->click(); }
    bool Checked(int id) const {
        return qobject_cast<QAbstractButton*>(dlg->Control(id))->isChecked();
    }
    // Sets the state without a click, so no clicked signal is sent.
    void SetChecked(int id, bool on) {
        qobject_cast<QAbstractButton*>(dlg->Control(id))->setChecked(on);
    }
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& message : services.messages) {
            texts.push_back(message.text);
        }
        return texts;
    }
    // Plot windows alive anywhere in the program.
    static int PlotWindowCount() {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Hidden windows count too, since topLevelWidgets lists them as well.
            count += dynamic_cast<CPictureWindow*>(widget) != nullptr ? 1 : 0;
        }
        return count;
    }

    // Declared before dlg so that it's destroyed after it: the dialog is built on these services.
    FakeServices services;
    std::unique_ptr<CtarvelDlg> dlg;
};

}  // namespace tarvel
