/*
 * Reads the form's texts into the dialog's members and writes the members back as texts.
 * ReadFormForRun sends the boxes through one Exchange in a fixed order, which decides whose
 * failure is reported: each step writes its member at once, and the first failure puts its message
 * and box into the FormReading and turns the later steps into no-ops. The step is then settled,
 * the limits are checked and WriteForm gives the texts to show.
 */
#include "dialog_form.h"

#include <optional>
#include <string_view>

#include "decimal_scan.h"
#include "form_prompts.h"
#include "input_limits.h"
#include "text_format.h"

namespace tarvel {

namespace {

// Called, not passed by address: the wasm linker of emscripten 3.1.6 loses the
// signature of a function whose address a template takes.
const auto kReadDouble = [](std::string_view text) { return ScanDouble(text); };
const auto kReadInt = [](std::string_view text) { return ScanInt(text); };

// One exchange: the first failure is kept and every later step is skipped.
class Exchange {
  public:
    explicit Exchange(FormReading& reading) : m_reading(reading) {}

    bool Failed() const { return m_failed; }

    template <class T, class Scan>
    void Text(FormBox box, const std::string& text, T& value, Scan scan, const char* prompt) {
        if (m_failed) {
            return;
        }
        // A text that does not scan leaves value as it was: abc typed for r keeps the last r.
        const auto scanned = scan(text);
        if (!scanned) {
            Fail(box, prompt);
            return;
        }
        value = scanned->value;
    }

    void Check(bool ticked, int& value) {
        if (!m_failed) {
            value = ticked ? 1 : 0;
        }
    }

    void MinMaxInt(FormBox box, int value, int minVal, int maxVal) {
        if (!m_failed && (value < minVal || value > maxVal)) {
            Fail(box, FormatMessagePattern(kPromptIntegerRange, FormatText("%d", minVal),
                                           FormatText("%d", maxVal)));
        }
    }

  private:
    void Fail(FormBox box, const std::string& message) {
        m_failed = true;
        m_reading.messages.push_back(message);
        m_reading.focus = box;
    }

    FormReading& m_reading;
    bool m_failed = false;
};

}  // namespace

FormText WriteForm(const DialogMembers& members) {
    return {FormatText("%.15g", members.m_dR), FormatText("%.15g", members.m_dX0),
            FormatText("%d", members.m_nHorzStep), members.m_bMultipleRuns == 1,
            members.m_bSlowMotion == 1};
}

FormReading ReadFormForRun(DialogMembers& members, const FormText& form) {
    FormReading reading;
    Exchange exchange(reading);
    exchange.Text(FormBox::R, form.r, members.m_dR, kReadDouble, kPromptNumber);
    exchange.Text(FormBox::X0, form.x0, members.m_dX0, kReadDouble, kPromptNumber);
    exchange.Check(form.multipleRuns, members.m_bMultipleRuns);
    exchange.Text(FormBox::Step, form.step, members.m_nHorzStep, kReadInt, kPromptInteger);
    // Noted before the range check because both failures set the same flag: abc as the step lets
    // the run go on, 25 ends the command.
    const bool stepRead = !exchange.Failed();
    exchange.MinMaxInt(FormBox::Step, members.m_nHorzStep, kMinHorzStep, kMaxHorzStep);
    const bool stepOutOfRange = stepRead && exchange.Failed();
    exchange.Check(form.slowMotion, members.m_bSlowMotion);

    if (stepOutOfRange) {
        reading.shown = form;  // the boxes keep what was typed
        return reading;
    }
    // An earlier 25 is still in the member, since Text stores it before the range check. If r
    // fails this time, the step is not read again and the last valid one, say 5, takes its place.
    if (members.m_nHorzStep >= kMinHorzStep && members.m_nHorzStep <= kMaxHorzStep) {
        members.m_nLastValidStep = members.m_nHorzStep;
    } else {
        members.m_nHorzStep = members.m_nLastValidStep;
    }
    CheckInputLimits(members.m_dR, members.m_dX0,
                     [&](const std::string& text) { reading.messages.push_back(text); });
    reading.shown = WriteForm(members);
    reading.run = true;
    return reading;
}

}  // namespace tarvel
