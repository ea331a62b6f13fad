/*
 * Release hooks collect in one list, and main runs them in the order they were added, after the
 * benchmarks and before resetState.
 */
#include "support/benchmain.h"

#include "core/state.h"
#include "hostkit/register.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <utility>
#include <vector>

namespace benchsupport {

namespace {
std::vector<std::function<void()>> &releases()
{
    // Built on first use, so another file's static initialiser can already add to it.
    static std::vector<std::function<void()>> list;
    return list;
}
} // namespace

void atShutdown(std::function<void()> release) { releases().push_back(std::move(release)); }

} // namespace benchsupport

int main(int argc, char **argv)
{
    // Has to precede QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    hostkit::registerComponents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto &release : benchsupport::releases()) release();
    ZodeUtil::resetState();
    return 0;
}
