// A view definition of about 300 views in nested rows and columns, evaluated
// through a generator that makes nothing: parsing, measuring, laying out and the
// create pass of the layout language alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "framework/layout/CExpressViewScope.h"

namespace {

using namespace Kalvex;

class NullGenerator : public CGenerator {
public:
    void Calculate(const char*, const CExpressionScope*, CExpressionScope*) override {}
    private_token* Create(const char*, const CExpressionScope*, private_token*) override { return nullptr; }
};

// 1 column of 12 rows of 4 columns of 5 views: 301 views.
std::string Definition()
{
    std::string text = "gSpace = 4; labelWidth = 60;\nCWindow(placement: place_column, margin: 12) {\n";
    for (int row = 0; row < 12; ++row) {
        text += "  CPane(placement: place_row, horizontal: align_fill, spacing: 6) {\n";
        for (int column = 0; column < 4; ++column) {
            text += "    CPane(placement: place_column, horizontal: align_proportional, margin_top: 2) {\n";
            for (int view = 0; view < 5; ++view) {
                text += "      CStaticText(text: 'Item " + std::to_string(view) + "', width: max(40, labelWidth - "
                    + std::to_string(view) + " * 3), height: 16 + (" + std::to_string(view)
                    + " % 2) * 4, label_width: 20,"
                      " horizontal: align_left, vertical: align_center);\n";
            }
            text += "    }\n";
        }
        text += "  }\n";
    }
    return text + "}\n";
}

void BM_ViewDefinition300(benchmark::State& state)
{
    const std::string text = Definition();
    for (auto _ : state) {
        NullGenerator generator;
        std::unique_ptr<CExpressViewScope> scope(
            CExpressViewScope::Make(nullptr, &generator, nullptr, nullptr, kUndefinedLong));
        benchmark::DoNotOptimize(scope->EvaluateViewDefinition(text.c_str()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ViewDefinition300)->Unit(benchmark::kMillisecond);

} // namespace
