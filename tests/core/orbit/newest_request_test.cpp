// The newest-wins bookkeeping of the orbit diagram and the explorer, driven
// by sequences of wishes and answers as a user's keys and the job make them;
// the job is a log of its calls.
#include "newest_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "row_name.h"

namespace tarvel {
namespace {

// What can happen to the bookkeeping under test. Want and Arrive carry a request number; Fail and
// Stop take none, so their events leave it at 0.
enum class Step { Want, Arrive, Fail, Stop };

struct Event {
    Step step;
    int request = 0;
};

// One sequence of events and the state expected after its last one. jobCalls is the whole log in
// order, so an extra, missing or misplaced submit or cancel fails the row.
struct SequenceRow {
    std::string name;
    std::vector<Event> events;
    std::vector<std::string> jobCalls;
    std::optional<int> shown;  // the shown request; its result is 10 times it
    // Empty when no answer is awaited; the expected value of Computing() is derived from it too.
    std::optional<int> inFlight;
};

class NewestRequestSequences : public testing::TestWithParam<SequenceRow> {};

// Replays the row's events on a fresh object and compares only at the end. What happened on the
// way shows in the log of calls alone, which is why the log is compared as well as the final
// state.
TEST_P(NewestRequestSequences, ShowOnlyTheNewestWishAndNeverLeaveOneOnItsWay) {
    const SequenceRow& row = GetParam();
    std::vector<std::string> calls;
    // Both callbacks write to calls by reference, so calls is declared first and outlives newest.
    NewestRequest<int, int> newest(
        [&calls](const int& request) { calls.push_back("submit " + std::to_string(request)); },
        [&calls] { calls.emplace_back("cancel"); });
    for (const Event& event : row.events) {
        switch (event.step) {
            case Step::Want:
                newest.Want(event.request);
                break;
            case Step::Arrive:
                // The result differs from its request, so a result stored with the wrong request
                // shows: request 2 must come with 20.
                newest.Arrive(event.request, event.request * 10);
                break;
            case Step::Fail:
                // Fail names no request. In the last row of the table it clears request 2 from its
                // way without a cancel, so wanting 2 again submits it again.
                newest.Fail();
                break;
            case Step::Stop:
                newest.Stop();
                break;
        }
    }
    EXPECT_EQ(calls, row.jobCalls);
    EXPECT_EQ(newest.ShownRequest(), row.shown);
    EXPECT_EQ(newest.Shown(), row.shown ? std::optional<int>(*row.shown * 10) : std::nullopt);
    EXPECT_EQ(newest.InFlight(), row.inFlight);
    EXPECT_EQ(newest.Computing(), row.inFlight.has_value());
}

constexpr Step W = Step::Want;
constexpr Step A = Step::Arrive;

// Going back to the shown request needs no new work: after W 1, A 1, W 2, the second W 1 logs only
// "cancel", nothing is in flight, and a late A 2 is dropped. With nothing shown yet, W 1, W 2, W 1
// logs a third submit and no cancel, since a newer submit replaces the older one. Answers are
// matched by request value, so A 1 is then accepted whichever of the two submits of 1 it belongs
// to.
INSTANTIATE_TEST_SUITE_P(
    Table, NewestRequestSequences,
    testing::Values(
        SequenceRow{"a first wish is submitted and its answer shown",
                    {{W, 1}, {A, 1}},
                    {"submit 1"},
                    1,
                    std::nullopt},
        SequenceRow{"away and back before the answer: the way is cancelled",
                    {{W, 1}, {A, 1}, {W, 2}, {W, 1}},
                    {"submit 1", "submit 2", "cancel"},
                    1,
                    std::nullopt},
        SequenceRow{"away and back, then the cancelled answer comes anyway: dropped",
                    {{W, 1}, {A, 1}, {W, 2}, {W, 1}, {A, 2}},
                    {"submit 1", "submit 2", "cancel"},
                    1,
                    std::nullopt},
        SequenceRow{"away, further and back: one cancel",
                    {{W, 1}, {A, 1}, {W, 2}, {W, 3}, {W, 1}},
                    {"submit 1", "submit 2", "submit 3", "cancel"},
                    1,
                    std::nullopt},
        SequenceRow{"the wish on its way asked again waits for it",
                    {{W, 1}, {W, 2}, {W, 2}},
                    {"submit 1", "submit 2"},
                    std::nullopt,
                    2},
        SequenceRow{"the wish on screen asked again costs nothing",
                    {{W, 1}, {A, 1}, {W, 1}},
                    {"submit 1"},
                    1,
                    std::nullopt},
        SequenceRow{"an older answer after a newer wish is dropped",
                    {{W, 1}, {W, 2}, {A, 1}},
                    {"submit 1", "submit 2"},
                    std::nullopt,
                    2},
        SequenceRow{"one, two, one before any answer: one is submitted again",
                    {{W, 1}, {W, 2}, {W, 1}, {A, 1}},
                    {"submit 1", "submit 2", "submit 1"},
                    1,
                    std::nullopt},
        SequenceRow{
            "an answer nobody waits for is dropped", {{A, 1}}, {}, std::nullopt, std::nullopt},
        SequenceRow{"a stop cancels the way once; the shown stays",
                    {{W, 1}, {A, 1}, {W, 2}, {Step::Stop}, {Step::Stop}, {A, 2}},
                    {"submit 1", "submit 2", "cancel"},
                    1,
                    std::nullopt},
        SequenceRow{"after a stop the same wish is submitted again",
                    {{W, 1}, {Step::Stop}, {W, 1}},
                    {"submit 1", "cancel", "submit 1"},
                    std::nullopt,
                    1},
        SequenceRow{"a failed wish is asked again: submitted again",
                    {{W, 1}, {A, 1}, {W, 2}, {Step::Fail}, {W, 2}},
                    {"submit 1", "submit 2", "submit 2"},
                    1,
                    2}));

}  // namespace
}  // namespace tarvel
