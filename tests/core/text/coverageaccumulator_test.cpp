#include "core/text/coverageaccumulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using TRule = TKxCoverageAccumulator::EFillRule;
using TPolygon = std::vector<std::pair<float, float>>;

void AddPolygon(TKxCoverageAccumulator& acc, const TPolygon& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        acc.AddLine(a.first, a.second, b.first, b.second);
    }
}

// Coverage of the whole window, row after row.
std::vector<float> Coverage(TKxCoverageAccumulator& acc, TRule rule = TRule::kEvenOdd) {
    std::vector<float> out(size_t(acc.GetWidth()) * size_t(acc.GetHeight()));
    for (int r = 0; r < acc.GetHeight(); ++r) acc.TakeRow(r, rule, out.data() + size_t(r) * size_t(acc.GetWidth()));
    return out;
}

TPolygon Box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

}  // namespace

// Pixels cut by edges get the area inside them, whichever way round the outline runs.
TEST(CoverageAccumulator, PixelsGetTheAreaInsideThem) {
    struct Case {
        const char* what;
        TPolygon polygon;
        std::vector<float> expected;  // 3 x 2 pixels
    };
    const Case cases[] = {
        {"box on quarter lines", Box(0.25f, 0.5f, 2.75f, 1.5f), {0.375f, 0.5f, 0.375f, 0.375f, 0.5f, 0.375f}},
        {"the same box backwards", {{0.25f, 0.5f}, {0.25f, 1.5f}, {2.75f, 1.5f}, {2.75f, 0.5f}},
         {0.375f, 0.5f, 0.375f, 0.375f, 0.5f, 0.375f}},
        {"diagonal halves a pixel", {{0, 0}, {1, 1}, {0, 1}}, {0.5f, 0, 0, 0, 0, 0}},
        {"sliver inside one pixel", Box(1.3f, 0, 1.5f, 1), {0, 0.2f, 0, 0, 0, 0}},
        {"slanted edge across three pixels", {{0, 0}, {3, 1}, {0, 1}}, {5 / 6.0f, 0.5f, 1 / 6.0f, 0, 0, 0}},
        {"left of the window covers its left side", Box(-5, 0, 1.5f, 1), {1, 0.5f, 0, 0, 0, 0}},
        {"right of the window is cut off", Box(2.5f, 1, 9, 2), {0, 0, 0, 0, 0, 0.5f}},
        {"above and below are cut off", Box(0, -3, 1, 5), {1, 0, 0, 1, 0, 0}},
        {"edge crossing both sides", {{-1, 0}, {4, 2}, {-1, 2}}, {0.4f, 0.05f, 0, 1, 0.95f, 0.6f}},
        {"the same, the edge running right to left", {{-1, 0}, {-1, 2}, {4, 2}}, {0.4f, 0.05f, 0, 1, 0.95f, 0.6f}},
    };
    for (const Case& c : cases) {
        TKxCoverageAccumulator acc;
        acc.Reset(3, 2);
        AddPolygon(acc, c.polygon);
        auto cov = Coverage(acc);
        for (size_t i = 0; i < cov.size(); ++i) EXPECT_NEAR(cov[i], c.expected[i], 1e-5) << c.what << " pixel " << i;
    }
}

// Where outlines overlap, even-odd leaves the overlap empty and non-zero fills it; a hole
// (the inner outline reversed) is empty under both. Edge pixels split as the areas do.
TEST(CoverageAccumulator, FillRules) {
    TPolygon outer = Box(0, 0, 4, 1), inner = Box(1.5f, 0, 2.5f, 1);
    TPolygon hole = {{1.5f, 0}, {1.5f, 1}, {2.5f, 1}, {2.5f, 0}};
    struct Case {
        const char* what;
        TPolygon second;
        TRule rule;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"overlap, even-odd", inner, TRule::kEvenOdd, {1, 0.5f, 0.5f, 1}},
        {"overlap, non-zero", inner, TRule::kNonZero, {1, 1, 1, 1}},
        {"hole, non-zero", hole, TRule::kNonZero, {1, 0.5f, 0.5f, 1}},
        {"hole, even-odd", hole, TRule::kEvenOdd, {1, 0.5f, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        TKxCoverageAccumulator acc;
        acc.Reset(4, 1);
        AddPolygon(acc, outer);
        AddPolygon(acc, c.second);
        auto cov = Coverage(acc, c.rule);
        for (size_t i = 0; i < cov.size(); ++i) EXPECT_NEAR(cov[i], c.expected[i], 1e-5) << c.what << " pixel " << i;
    }
}

// Over a whole window the coverage adds up to the polygon's area, for any shape and
// position (here a 40-sided circle, a slim triangle and a ring whose inner outline runs
// the same way round, which even-odd leaves empty), and the runs give the same coverage
// as the rows.
TEST(CoverageAccumulator, CoverageAddsUpToTheArea) {
    const float pi = 3.14159265f;
    auto circle = [&](float radius) {
        TPolygon c;
        for (int i = 0; i < 40; ++i)
            c.push_back({7.3f + radius * std::cos(2 * pi * float(i) / 40), 6.6f + radius * std::sin(2 * pi * float(i) / 40)});
        return c;
    };
    auto shoelace = [](const TPolygon& p) {
        double a = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            const auto& u = p[i];
            const auto& v = p[(i + 1) % p.size()];
            a += double(u.first) * v.second - double(v.first) * u.second;
        }
        return std::fabs(a / 2);
    };
    const TPolygon triangle = {{0.2f, 0.1f}, {15.7f, 3.3f}, {0.9f, 1.4f}};
    struct Case {
        const char* what;
        std::vector<TPolygon> outlines;
        double area;
    };
    const Case cases[] = {
        {"circle", {circle(5.1f)}, shoelace(circle(5.1f))},
        {"slim triangle", {triangle}, shoelace(triangle)},
        {"ring", {circle(5.1f), circle(2.7f)}, shoelace(circle(5.1f)) - shoelace(circle(2.7f))},
    };
    for (const Case& c : cases) {
        TKxCoverageAccumulator acc;
        acc.Reset(16, 14);
        for (const auto& p : c.outlines) AddPolygon(acc, p);
        std::vector<float> runs(16 * 14, -1);
        for (int r = 0; r < 14; ++r)
            acc.TakeRowRuns(r, TRule::kEvenOdd, [&](int from, int to, float cov) {
                for (int x = from; x < to; ++x) runs[size_t(r) * 16 + size_t(x)] = cov;
            });
        acc.Reset(16, 14);
        for (const auto& p : c.outlines) AddPolygon(acc, p);
        auto cov = Coverage(acc);
        double sum = 0;
        for (size_t i = 0; i < cov.size(); ++i) {
            sum += cov[i];
            EXPECT_NEAR(runs[i], cov[i], 1e-6) << c.what << " pixel " << i;
            EXPECT_GE(cov[i], 0) << c.what;
            EXPECT_LE(cov[i], 1) << c.what;
        }
        EXPECT_NEAR(sum, c.area, 1e-3 * c.area) << c.what;
    }
}

// A window reused for another size starts clear, whether or not every row was taken, and
// edges with ends that are not numbers add nothing.
TEST(CoverageAccumulator, ReuseAndBadInput) {
    TKxCoverageAccumulator acc;
    acc.Reset(5, 5);
    AddPolygon(acc, Box(0.5f, 0.5f, 4.5f, 4.5f));
    std::vector<float> row(5);
    acc.TakeRow(0, TRule::kEvenOdd, row.data());  // the other rows are left
    acc.Reset(3, 2);
    acc.AddLine(NAN, 0, 1, 1);
    acc.AddLine(0, 0, INFINITY, 1);
    for (float c : Coverage(acc)) EXPECT_EQ(c, 0);
    acc.Reset(7, 3);
    AddPolygon(acc, Box(1, 1, 2, 2));
    auto cov = Coverage(acc);
    float sum = 0;
    for (float c : cov) sum += c;
    EXPECT_FLOAT_EQ(sum, 1);
    EXPECT_FLOAT_EQ(cov[7 + 1], 1);
}
