// The plane plot's animation in a real event loop: a CPictureWindow on the
// real services plays a run, timed from ShowRun until the drawing has played
// to its end, against the sum of the pauses it asked for:
//  - the default run (r = 3.8, x(0) = 0.9): 98 pauses of 5 ms;
//  - a short slow-motion run (r = 2, x(0) = 0.3, stopping at step 5): 4 beeps
//    and pauses of 500 ms, repeated at most 5 times.
// Usage: plane_animation_bench [repetitions]   (on a display, or offscreen)
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "picture_window.h"
#include "run_record.h"
#include "services_qt.h"

namespace tarvel {

namespace {

// The real services, with every resumed pause reported, so that the end of
// the drawing is seen without polling.
class ObservedServices : public Services {
  public:
    std::function<void()> afterResume;
    int pauses = 0;
    long long pausedMilliseconds = 0;

    void SetMainWindow(QWidget* window) override { m_real.SetMainWindow(window); }
    void ShowMessage(const std::string& text, MessageKind kind) override {
        m_real.ShowMessage(text, kind);
    }
    bool AskYesNo(QWidget* window, const std::string& text) override {
        return m_real.AskYesNo(window, text);
    }
    std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override {
        return m_real.SaveFileDialog(request);
    }
    std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override {
        return m_real.OpenFileDialog(request);
    }
    void MessageBeep(BeepType type) override { m_real.MessageBeep(type); }
    void Pause(const PauseRequest& request, QObject* context,
               std::function<void()> resume) override {
        ++pauses;
        pausedMilliseconds += request.milliseconds;
        m_real.Pause(request, context, [this, resume = std::move(resume)] {
            resume();
            if (afterResume) {
                afterResume();
            }
        });
    }
    int ScreenWidth() override { return m_real.ScreenWidth(); }
    void ExitProcess(int code) override { m_real.ExitProcess(code); }

  private:
    QtServices m_real;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct PlaneRun {
    const char* label;
    double r;
    double x0;
    int slowMotion;
};

// Plays the run `repetitions` times and prints its real duration beside the
// sum of its pauses.
void Measure(ObservedServices& services, const PlaneRun& run, int repetitions) {
    std::vector<double> realMilliseconds;
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        CPictureWindow window(services);
        QEventLoop loop;
        services.pauses = 0;
        services.pausedMilliseconds = 0;
        services.afterResume = [&] {
            if (!window.IsAnimating()) {
                loop.quit();
            }
        };
        QElapsedTimer clock;
        clock.start();
        window.ShowRun(FORMAT_PLANE, 5, run.r, run.x0, run.slowMotion);
        if (window.IsAnimating()) {
            loop.exec();
        }
        realMilliseconds.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        services.afterResume = nullptr;
    }

    const double nominal = static_cast<double>(services.pausedMilliseconds);
    const double median = Median(realMilliseconds);
    std::printf("  %s\n", run.label);
    std::printf("    pauses asked for   %d x %lld ms = %.0f ms\n", services.pauses,
                services.pauses > 0 ? services.pausedMilliseconds / services.pauses : 0LL, nominal);
    std::printf("    real duration      %.1f ms (median of %d; min %.1f, max %.1f)\n", median,
                repetitions, *std::min_element(realMilliseconds.begin(), realMilliseconds.end()),
                *std::max_element(realMilliseconds.begin(), realMilliseconds.end()));
    if (nominal > 0) {
        std::printf("    real / nominal     %.3f\n", median / nominal);
    }
    std::fflush(stdout);
}

}  // namespace

}  // namespace tarvel

int main(int argc, char* argv[]) {
    using namespace tarvel;
    QApplication application(argc, argv);
    // Qt adopts the user's locale; the figures keep the period.
    std::setlocale(LC_NUMERIC, "C");
    const QStringList arguments = QApplication::arguments();
    bool valid = true;
    const int repetitions = arguments.size() > 1 ? arguments[1].toInt(&valid) : 10;
    if (!valid || repetitions < 1) {
        std::fprintf(stderr, "usage: plane_animation_bench [repetitions]\n");
        return 2;
    }

    ObservedServices services;
    Measure(services, {"r = 3.8, x(0) = 0.9", 3.8, 0.9, 0}, repetitions);
    Measure(services, {"slow motion, r = 2, x(0) = 0.3", 2.0, 0.3, 1}, std::min(repetitions, 5));
    return 0;
}
