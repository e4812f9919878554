#include "analysis/kernels/Powell.h"

#include "platform/core/Host.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace rg {

namespace {

// The progress window of one minimisation; closed on every exit.
class OptimizationProgress {
public:
    OptimizationProgress(Host* host, const std::string& text) {
        if (!host) return;
        window_ = host->CreateProgress();
        open_ = window_->Open("Optimization", text);
    }
    ~OptimizationProgress() {
        if (open_ && window_->IsOpen()) window_->OnCancel();
    }
    // Pumps the window; true when the user cancelled.
    bool Cancelled() {
        if (!open_) return false;
        window_->PumpMessages();
        if (window_->IsOpen()) return false;
        open_ = false;
        return true;
    }
    bool Open() const { return open_; }
    void SetPos(int p) {
        if (open_) window_->SetPos(p);
    }

private:
    std::unique_ptr<ProgressWindow> window_;
    bool open_ = false;
};

} // namespace

int PowellMinimize(const std::string& progressText, const Objective& objective, double* parameters,
                   const double* initialSteps, int n, double ftol, Host* host) {
    if (n <= 0 || !objective) return 0;
    std::vector<double> directions(static_cast<std::size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i) directions[static_cast<std::size_t>(i) * n + i] = initialSteps[i];
    int iterations = 0;
    double minimum = 0.0;
    return PowellIterate(progressText, parameters, directions.data(), n, ftol, iterations, minimum, objective, host);
}

int PowellIterate(const std::string& progressText, double* p, double* xi, int n, double ftol, int& iterations,
                  double& minimum, const Objective& objective, Host* host) {
    iterations = 0;
    minimum = 0.0;
    if (n <= 0 || !objective) return 0;
    OptimizationProgress progress(host, progressText);
    std::vector<double> pt(p, p + n), ptt(n), xit(n);
    double f = FiniteOrInfinity(objective(p));
    minimum = f;
    if (!std::isfinite(f)) return 0;  // nothing to descend from

    bool brentWarned = false;
    bool runaway = false;
    auto lineMinimize = [&](double* direction) {
        LineSearchReport report;
        LineMinimize(p, direction, n, f, objective, report);
        runaway = runaway || report.unbounded;
        // One message per minimisation is enough to say the line searches struggle.
        if (report.brentLimitReached && !brentWarned && host) {
            brentWarned = true;
            host->Show("Too many iterations in Brent");
        }
    };

    int lastProgress = -1;
    for (int iter = 1;; ++iter) {
        iterations = iter;
        const double fp = f;
        int biggest = 0;
        double largestDecrease = 0.0;
        for (int i = 0; i < n; ++i) {
            if (progress.Cancelled()) {
                minimum = f;
                return 0;
            }
            // Search along a copy: the stored direction keeps its length for the next iteration.
            for (int j = 0; j < n; ++j) xit[j] = xi[static_cast<std::size_t>(j) * n + i];
            const double before = f;
            lineMinimize(xit.data());
            if (before - f > largestDecrease) {
                largestDecrease = before - f;
                biggest = i;
            }
        }
        if (progress.Cancelled()) {
            minimum = f;
            return 0;
        }
        if (progress.Open()) {
            const double scale = std::fabs(fp) + std::fabs(f);
            const double value = scale > 0.0 ? 100.0 - std::fabs(fp - f) * 200.0 / scale : 100.0;
            const int percent = static_cast<int>(std::clamp(value, 0.0, 100.0));
            if (percent != lastProgress) {
                lastProgress = percent;
                progress.SetPos(percent);
            }
        }
        minimum = f;
        // A search that found no bottom (an objective falling without bound) is a runaway: it
        // ends like the iteration limit rather than walking on towards overflow.
        // The absolute term lets a minimum of (almost) zero converge: there the relative test alone
        // compares rounding noise with itself and is never met.
        if (!runaway && 2.0 * std::fabs(fp - f) <= ftol * (std::fabs(fp) + std::fabs(f)) + kPowellTiny) return 1;
        if (runaway || iter >= kPowellMaxIterations) {
            if (host) host->Show("Too many interations.");
            return 0;
        }
        for (int j = 0; j < n; ++j) {
            ptt[j] = 2.0 * p[j] - pt[j];
            xit[j] = p[j] - pt[j];
            pt[j] = p[j];
        }
        const double fptt = FiniteOrInfinity(objective(ptt.data()));
        if (fptt < fp) {
            // Powell's test: take the extrapolated direction only when the decrease along it is
            // not mostly due to the direction of largest decrease, so the set stays independent.
            const double a = fp - f - largestDecrease;
            const double b = fp - fptt;
            const double t = 2.0 * (fp - 2.0 * f + fptt) * a * a - largestDecrease * b * b;
            if (t < 0.0) {
                lineMinimize(xit.data());
                for (int j = 0; j < n; ++j) {
                    const std::size_t row = static_cast<std::size_t>(j) * n;
                    xi[row + biggest] = xi[row + n - 1];
                    xi[row + n - 1] = xit[j];
                }
            }
        }
        minimum = f;
        if (progress.Cancelled()) return 0;
    }
}

} // namespace rg
