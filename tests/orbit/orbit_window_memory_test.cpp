// The orbit window when its computation runs out of memory: the status line
// says so instead of "computing...", the old picture stays, and the next view
// computes again. A test program of its own: it replaces the global
// allocation functions (fail_on_cue_allocator.h).
#include <gtest/gtest.h>

#include <string>

#include "fail_on_cue_allocator.h"
#include "orbit_link.h"
#include "orbit_window.h"
#include "spin_until.h"

namespace tarvel {
namespace {

class FixedLink : public OrbitDiagramLink {
  public:
    double X0() const override { return 0.9; }
    void SetR(double) override {}
    void RunPlanePlot() override {}
};

// Resets the allocator whatever the test's end.
struct FailFrom {
    explicit FailFrom(std::size_t bytes) { g_failFrom = bytes; }
    ~FailFrom() { g_failFrom = 0; }
};

TEST(OrbitWindowMemory, AComputationOutOfMemorySaysSoAndTheNextOneComputes) {
    FixedLink link;
    OrbitWindow window(link);
    const int chromeWidth = OrbitWindow::kLeftMargin + OrbitWindow::kRightMargin;
    const int chromeHeight = window.height() - window.DiagramRect().height();
    window.resize(300 + chromeWidth, 200 + chromeHeight);
    window.show();
    ASSERT_TRUE(SpinUntil([&] { return !window.IsComputing() && window.Drawn(); }));
    {
        // 2000 x 700 counts are 5.6 MB.
        const FailFrom fail(std::size_t{4} << 20);
        window.resize(2000 + chromeWidth, 700 + chromeHeight);
        ASSERT_TRUE(window.IsComputing());
        ASSERT_TRUE(SpinUntil([&] { return !window.IsComputing(); }));
    }
    EXPECT_TRUE(window.RanOutOfMemory());
    const std::string status = window.StatusText().toStdString();
    EXPECT_NE(status.find("out of memory: no diagram for this view"), std::string::npos) << status;
    EXPECT_EQ(status.find("computing..."), std::string::npos) << status;
    EXPECT_EQ(window.Drawn()->request.width, 300);

    window.resize(400 + chromeWidth, 200 + chromeHeight);
    ASSERT_TRUE(SpinUntil([&] { return !window.IsComputing(); }));
    EXPECT_FALSE(window.RanOutOfMemory());
    EXPECT_EQ(window.Drawn()->request.width, 400);
}

}  // namespace
}  // namespace tarvel
