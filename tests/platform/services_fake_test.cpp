/*
 * Pins down what other tests may rely on in FakeServices, which records calls instead of showing,
 * sounding or waiting for anything. Each call adds a line to one shared log, so the order across
 * kinds of call can be checked, while requests, messages and pause ends are also kept in lists of
 * their own. Dialog answers come from a script that the test fills beforehand. Pauses queue up
 * until the test resumes them, and ExitProcess throws instead of ending the program.
 */
#include "services_fake.h"

#include <gtest/gtest.h>

#include <QObject>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvel {

namespace {

using Log = std::vector<std::string>;

// A pause on its own, as if the first of its animation.
PauseRequest Lasting(int milliseconds) {
    // The empty start is the clock's epoch, and the end equals the length because no earlier pause
    // has moved the mark on.
    return {milliseconds, {}, std::chrono::milliseconds(milliseconds)};
}

TEST(FakeServices, LogsEveryCallInOrder) {
    FakeServices services;
    services.ShowMessage("Value out of range", MessageKind::Notice);
    services.MessageBeep(BeepType::Exclamation);
    services.Pause(Lasting(5), nullptr, [] {});
    services.MessageBeep(BeepType::Asterisk);
    services.SaveFileDialog({});
    services.OpenFileDialog({});
    services.ShowMessage("Cannot Create text file", MessageKind::Error);
    // A beep is logged as the number behind its BeepType, 48 for Exclamation and 64 for Asterisk,
    // so changing those values breaks this list. The pause appears when it is asked for; its
    // callback is never resumed here.
    EXPECT_EQ(services.log,
              (Log{"message notice: Value out of range", "beep 48", "pause 5", "beep 64",
                   "save dialog", "open dialog", "message error: Cannot Create text file"}));
    EXPECT_EQ(services.messages, (std::vector<FakeServices::Message>{
                                     {"Value out of range", MessageKind::Notice},
                                     {"Cannot Create text file", MessageKind::Error}}));
}

TEST(FakeServices, MessageCallbackRunsWhileTheBoxIsOpen) {
    // Whatever the callback does comes after the message in the log.
    FakeServices services;
    // The hook runs inside ShowMessage, after the message is logged but before the call returns.
    // That is why the log already holds one entry here, and why the beep lands second.
    services.onMessage = [&services](const std::string& text, MessageKind kind) {
        EXPECT_EQ(text, "first");
        EXPECT_EQ(kind, MessageKind::Error);
        EXPECT_EQ(services.log.size(), 1u);
        services.MessageBeep(BeepType::Asterisk);
    };
    services.ShowMessage("first", MessageKind::Error);
    EXPECT_EQ(services.log, (Log{"message error: first", "beep 64"}));
}

TEST(FakeServices, DialogsAnswerFromTheScriptThenCancel) {
    FakeServices services;
    // Both kinds of dialog draw on this one script in call order. An std::nullopt entry is a
    // scripted cancel and uses up a place, so the third call still gets /tmp/b.txt.
    services.fileDialogAnswers = {"/tmp/a.txt", std::nullopt, "/tmp/b.txt"};
    FileDialogRequest save;
    save.filter = "TXT Files (*.txt) | *.txt | All Files (*.*) | *.* ||";
    save.defaultName = "POINTS.txt";
    save.defaultExtension = ".txt";
    save.overwritePrompt = true;
    FileDialogRequest open;
    open.filter = "All Files (*.*)|*.*||";
    open.fileMustExist = true;
    open.readOnlyBox = true;

    EXPECT_EQ(services.SaveFileDialog(save), "/tmp/a.txt");
    EXPECT_EQ(services.OpenFileDialog(open), std::nullopt);
    EXPECT_EQ(services.SaveFileDialog(save), "/tmp/b.txt");
    EXPECT_EQ(services.OpenFileDialog(open), std::nullopt);  // script used up: cancel
    EXPECT_EQ(services.SaveFileDialog(save), std::nullopt);

    // Requests are recorded whether the dialog was answered or cancelled: three saves and two
    // opens for only three scripted answers.
    EXPECT_EQ(services.saveRequests, (std::vector<FileDialogRequest>{save, save, save}));
    EXPECT_EQ(services.openRequests, (std::vector<FileDialogRequest>{open, open}));
    EXPECT_EQ(services.log,
              (Log{"save dialog", "open dialog", "save dialog", "open dialog", "save dialog"}));
}

TEST(FakeServices, PausesResumeOldestFirstAndChainsGoToTheBack) {
    FakeServices services;
    QObject context;
    std::vector<std::string> resumed;
    EXPECT_FALSE(services.HasPendingPause());
    EXPECT_FALSE(services.ResumePause());

    services.Pause(Lasting(500), &context, [&] {
        resumed.push_back("a");
        // This pause is queued while "a" is being resumed, so it goes behind "b", which was
        // already waiting. The 500 ms of "a" do not hold it back either: order of asking counts,
        // not length.
        services.Pause(Lasting(5), &context, [&] { resumed.push_back("a2"); });
    });
    services.Pause(Lasting(5), &context, [&] { resumed.push_back("b"); });
    EXPECT_TRUE(resumed.empty());  // nothing runs before the test resumes it
    ASSERT_TRUE(services.HasPendingPause());

    EXPECT_TRUE(services.ResumePause());
    EXPECT_EQ(resumed, (std::vector<std::string>{"a"}));
    // The count covers pauses queued before the run and those added during it, here "b" and "a2".
    EXPECT_EQ(services.RunAllPauses(), 2);
    EXPECT_EQ(resumed, (std::vector<std::string>{"a", "b", "a2"}));
    EXPECT_FALSE(services.HasPendingPause());
    EXPECT_EQ(services.RunAllPauses(), 0);
    EXPECT_EQ(services.log, (Log{"pause 500", "pause 5", "pause 5"}));
}

TEST(FakeServices, LogsEachPauseByItsLengthAndRecordsItsEnd) {
    FakeServices services;
    const auto start = std::chrono::steady_clock::now();
    services.Pause({5, start, std::chrono::milliseconds(5)}, nullptr, [] {});
    // Both pauses share one start, so the second ends at 5 + 500 = 505 ms. The log shows the
    // length, 500, while pauseEnds keeps the mark measured from the start.
    services.Pause({500, start, std::chrono::milliseconds(505)}, nullptr, [] {});
    EXPECT_EQ(services.log, (Log{"pause 5", "pause 500"}));
    EXPECT_EQ(services.pauseEnds,
              (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(5),
                                                      std::chrono::milliseconds(505)}));
}

TEST(FakeServices, PauseOfADestroyedContextIsSkipped) {
    FakeServices services;
    auto doomed = std::make_unique<QObject>();
    QObject survivor;
    std::vector<std::string> resumed;
    services.Pause(Lasting(5), doomed.get(), [&] { resumed.push_back("doomed"); });
    services.Pause(Lasting(5), &survivor, [&] { resumed.push_back("survivor"); });
    services.Pause(Lasting(5), nullptr, [&] { resumed.push_back("unguarded"); });
    // The context dies while its pause is still queued, so the fake must notice the destruction by
    // itself; the callback must not run afterwards.
    doomed.reset();

    EXPECT_TRUE(services.ResumePause());  // it was pending, though skipped
    EXPECT_TRUE(resumed.empty());

    // The child's own destruction cancels its pause, even though its parent lives on.
    auto* child = new QObject(&survivor);
    services.Pause(Lasting(5), child, [&] { resumed.push_back("child"); });
    delete child;
    EXPECT_EQ(services.RunAllPauses(), 2);  // the skipped one does not count
    EXPECT_EQ(resumed, (std::vector<std::string>{"survivor", "unguarded"}));
}

TEST(FakeServices, AnEndlessChainOfPausesIsReported) {
    FakeServices services;
    QObject context;
    // The function captures itself by reference, so it must outlive the run. Every resumed pause
    // queues another, the queue never empties, and RunAllPauses has to give up by throwing rather
    // than loop forever.
    std::function<void()> again = [&] { services.Pause(Lasting(5), &context, again); };
    services.Pause(Lasting(5), &context, again);
    EXPECT_THROW(services.RunAllPauses(), std::runtime_error);
}

TEST(FakeServices, ExitProcessThrowsWithTheCodeAfterLoggingIt) {
    FakeServices services;
    services.ShowMessage("Failed to Create Window.", MessageKind::Error);
    try {
        services.ExitProcess(-1);
        // Reached only if ExitProcess returns, which callers do not expect of it.
        ADD_FAILURE() << "ExitProcess returned";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, -1);
    }
    EXPECT_EQ(services.log, (Log{"message error: Failed to Create Window.", "exit -1"}));
}

}  // namespace

}  // namespace tarvel
