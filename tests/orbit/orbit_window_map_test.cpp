// The orbit diagram of the current map: choosing it in the combo box, with M
// or by typing z or a formula (whose message shows as it is typed), the view
// and caption that follow, the click that writes nothing into the dialog
// while the map is not the logistic map, and Ctrl+T's table of its cascade.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "cascade_window.h"
#include "current_map.h"
#include "map_chooser.h"
#include "orbit_map_domain.h"
#include "orbit_window_fixture.h"

namespace tarvel {
namespace {

// A dialog link with a current map of its own, so that no test sees
// another's choice.
class MapLink : public FakeLink {
  public:
    CurrentMap& Map() override { return current; }
    CurrentMap current;
};

class OrbitWindowMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<OrbitWindow>(link);
        window->resize(WindowSizeFor(kWidth, kHeight));
        window->show();
        ASSERT_TRUE(WaitForDiagramOf(MapKind::Logistic));
    }
    bool WaitForDiagramOf(MapKind kind) {
        return SpinUntil([&] {
            return !window->IsComputing() && window->Drawn() &&
                   window->Drawn()->request.map.Kind() == kind;
        });
    }
    void Pick(MapChoice choice) {
        emit window->Chooser()->Combo()->activated(static_cast<int>(choice));
    }
    QPoint At(int column) const {
        return window->DiagramRect().topLeft() + QPoint(column, kHeight / 2);
    }
    std::string Title() const { return window->windowTitle().toStdString(); }

    MapLink link;
    std::unique_ptr<OrbitWindow> window;
};

TEST_F(OrbitWindowMapTest, TheSineMapsWholeDiagramNamedInTheCaption) {
    Pick(MapChoice::Sine);
    ASSERT_TRUE(WaitForDiagramOf(MapKind::Sine));
    EXPECT_EQ(window->View(), OrbitMapDomain(SineMap()));
    EXPECT_EQ(window->Chooser()->Combo()->currentText().toStdString(), "Sine");
    EXPECT_EQ(Title(), "Orbit Diagram, sine map: r from 0 to 1");
    // At r = 0.5 the sine map has a stable fixed point; at 0.78, period 2.
    const auto& drawn = *window->Drawn();
    EXPECT_EQ(drawn.period[OrbitColumnOf(window->View(), drawn.request.width, 0.5)], 1);
    EXPECT_EQ(drawn.period[OrbitColumnOf(window->View(), drawn.request.width, 0.78)], 2);

    // M steps on to the tent map, Shift+M back; the logistic map gets its
    // own caption and default view again.
    QTest::keyClick(window.get(), Qt::Key_M);
    EXPECT_EQ(link.current.Choice(), MapChoice::Tent);
    QTest::keyClick(window.get(), Qt::Key_M, Qt::ShiftModifier);
    QTest::keyClick(window.get(), Qt::Key_M, Qt::ShiftModifier);
    ASSERT_TRUE(WaitForDiagramOf(MapKind::Logistic));
    EXPECT_EQ(Title(), "Orbit Diagram: r from 2.5 to 4");
}

TEST_F(OrbitWindowMapTest, ClicksWriteNothingIntoTheDialogWhileTheMapIsNotLogistic) {
    Pick(MapChoice::Ricker);
    ASSERT_TRUE(WaitForDiagramOf(MapKind::Ricker));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, At(kWidth / 2));
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, At(kWidth / 3));
    EXPECT_TRUE(link.rs.empty());
    EXPECT_EQ(link.planeRuns, 0);
    EXPECT_FALSE(window->MarkerR().has_value());
    EXPECT_EQ(window->StatusText().toStdString().rfind(
                  "The dialog runs the logistic map: nothing written into it", 0),
              0u)
        << window->StatusText().toStdString();

    Pick(MapChoice::Logistic);
    ASSERT_TRUE(WaitForDiagramOf(MapKind::Logistic));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, At(kWidth / 2));
    EXPECT_EQ(link.rs.size(), 1u);
}

TEST_F(OrbitWindowMapTest, TypedZAndFormulasShowTheirMessageLiveAndWrongOnesChangeNothing) {
    MapChooser& chooser = *window->Chooser();
    Pick(MapChoice::Power);
    ASSERT_TRUE(chooser.Editor()->isVisible());
    EXPECT_EQ(link.current.Choice(), MapChoice::Logistic) << "nothing until Enter";
    struct {
        MapChoice field;
        const char* text;
        const char* message;  // empty: taken by Enter
    } rows[] = {
        {MapChoice::Power, "13", "z must be a number from 1.1 to 12"},
        {MapChoice::Power, "4", ""},
        {MapChoice::Formula, "r*sin(pi*y)", "unknown name 'y' at 10"},
        {MapChoice::Formula, "r*sin(pi*x", "')' missing at 11"},
        {MapChoice::Formula, "r*x*exp(-x)", ""},
    };
    for (const auto& row : rows) {
        chooser.OpenEditor(row.field);
        const MapChoice before = link.current.Choice();
        chooser.Field()->setText(QString::fromUtf8(row.text));
        EXPECT_EQ(chooser.Message()->text().toStdString(), row.message) << row.text;
        QTest::keyClick(chooser.Field(), Qt::Key_Return);
        if (*row.message != '\0') {
            EXPECT_EQ(link.current.Choice(), before) << row.text;
            EXPECT_TRUE(chooser.Editor()->isVisible()) << row.text;
        } else {
            EXPECT_EQ(link.current.Choice(), row.field) << row.text;
            EXPECT_FALSE(chooser.Editor()->isVisible()) << row.text;
        }
    }
    EXPECT_EQ(Title().rfind("Orbit Diagram, r*x*exp(-x) map: r from 0 to 4", 0), 0u) << Title();
    // Esc closes the field and keeps the map.
    chooser.OpenEditor(MapChoice::Power);
    chooser.Field()->setText(QStringLiteral("3"));
    QTest::keyClick(chooser.Field(), Qt::Key_Escape);
    EXPECT_FALSE(chooser.Editor()->isVisible());
    EXPECT_EQ(link.current.Choice(), MapChoice::Formula);
}

TEST_F(OrbitWindowMapTest, TheCascadeTableMeasuresTheCurrentMap) {
    Pick(MapChoice::Sine);
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    CascadeWindow* table = window->CascadeTableWindow();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->windowTitle().toStdString(), "Period-doubling cascade: sine map");
    ASSERT_GE(table->Table().limits.size(), 2u);
    EXPECT_EQ(table->Table().limits[1][1].rfind("4.669", 0), 0u) << table->Table().limits[1][1];
    EXPECT_EQ(table->Table().limits[0][2], "") << "R_inf's published value is the logistic map's";

    // With the table open, another map measures anew; the tent map has none.
    Pick(MapChoice::Tent);
    table = window->CascadeTableWindow();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->windowTitle().toStdString(), "Period-doubling cascade: tent map");
    const auto* note = table->findChild<QLabel*>(QStringLiteral("note"));
    ASSERT_NE(note, nullptr);
    EXPECT_NE(note->text().toStdString().find("no period-doubling cascade"), std::string::npos);
}

}  // namespace
}  // namespace tarvel
