/*
 * Turns an outline into convex pieces in stages that each rely on the one before. decomposeConvex
 * cleans the points and makes them counter-clockwise, clips ears into triangles, joins neighbours
 * again through joinAcross, and copies the points out last. In between, a piece is a list of
 * indices into the cleaned points, so shared corners compare exactly as integers. The sign tests
 * in inTriangle, isConvex and the ear search hold only for counter-clockwise order.
 */
#include "engine/physics/PolygonDecomposition.h"

#include <cmath>

namespace lw::physics {

namespace {

bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Points on an edge count as inside, so an ear whose border touches another corner is refused.
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    float d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    // The signs are strict: segments that merely touch, or lie along one line, do not count as
    // crossing.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool selfIntersects(const std::vector<Vec2>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t k = i + 2; k < n; ++k) {
            if (i == 0 && k == n - 1) continue;  // neighbours through the closing edge
            if (segmentsCross(p[i], p[(i + 1) % n], p[k], p[(k + 1) % n])) return true;
        }
    }
    return false;
}

bool isConvex(const std::vector<Vec2>& p, const std::vector<int>& idx) {
    size_t n = idx.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = p[static_cast<size_t>(idx[i])];
        Vec2 b = p[static_cast<size_t>(idx[(i + 1) % n])];
        Vec2 c = p[static_cast<size_t>(idx[(i + 2) % n])];
        if (cross(a, b, c) <= 0) return false;
    }
    return true;
}

/// Joins two counter-clockwise pieces that share the edge a-b; empty when they do not.
std::vector<int> joinAcross(const std::vector<int>& x, const std::vector<int>& y) {
    size_t nx = x.size(), ny = y.size();
    for (size_t i = 0; i < nx; ++i) {
        int a = x[i], b = x[(i + 1) % nx];
        for (size_t k = 0; k < ny; ++k) {
            // Both pieces are counter-clockwise, so the shared edge runs a to b in one and b to a
            // in the other. Joining {3, 0, 1} and {1, 2, 3} meets at 1-3 and gives {3, 0, 1, 2}.
            if (y[k] != b || y[(k + 1) % ny] != a) continue;
            std::vector<int> out;
            out.reserve(nx + ny - 2);
            for (size_t s = 0; s < nx; ++s)
                out.push_back(x[(i + 1 + s) % nx]);  // b .. a
            for (size_t s = 2; s < ny; ++s)
                out.push_back(y[(k + s) % ny]);  // after a .. before b
            return out;
        }
    }
    return {};
}

}  // namespace

bool decomposeConvex(const std::vector<Vec2>& polygon, float weld, size_t maxPoints,
                     std::vector<std::vector<Vec2>>& pieces) {
    pieces.clear();
    // Drop repeated and colinear points, then make the winding counter-clockwise.
    std::vector<Vec2> p;
    for (const Vec2& v : polygon) {
        // Measured from the last point kept, so a run of tiny steps collapses until it has moved a
        // full weld.
        if (p.empty() || Vec2::distance(v, p.back()) >= weld) p.push_back(v);
    }
    while (p.size() > 1 && Vec2::distance(p.front(), p.back()) < weld)
        p.pop_back();
    for (bool changed = true; changed && p.size() >= 3;) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            // The cross product is twice the area of a-b-c, so this asks whether b lies within
            // weld of the line a-c. With a (0, 0), b (5, 0.01), c (10, 0) and weld 0.02, 0.1 <=
            // 0.2 drops b.
            if (std::fabs(cross(a, b, c)) <= weld * Vec2::distance(a, c)) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    if (p.size() < 3 || selfIntersects(p)) return false;
    float area = polygonArea(p);
    if (std::fabs(area) <= weld * weld) return false;
    if (area < 0) std::vector<Vec2>(p.rbegin(), p.rend()).swap(p);

    // Ear clipping into triangles.
    std::vector<int> left(p.size());
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = static_cast<int>(i);
    std::vector<std::vector<int>> parts;
    while (left.size() > 3) {
        size_t n = left.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            int ia = left[(i + n - 1) % n], ib = left[i], ic = left[(i + 1) % n];
            Vec2 a = p[static_cast<size_t>(ia)], b = p[static_cast<size_t>(ib)],
                 c = p[static_cast<size_t>(ic)];
            // A reflex or straight corner cannot be an ear.
            if (cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (int j : left) {
                if (j == ia || j == ib || j == ic) continue;
                if (inTriangle(p[static_cast<size_t>(j)], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            parts.push_back({ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // No corner could be clipped, so the outline is given up; pieces is still empty, as on
        // every false return.
        if (!clipped) return false;
    }
    parts.push_back(left);

    // Join neighbouring pieces while the result stays convex and small enough.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < parts.size() && !joined; ++i) {
            for (size_t k = i + 1; k < parts.size() && !joined; ++k) {
                // The two shared corners are counted twice: two triangles make 3 + 3 - 2 = 4
                // points.
                if (parts[i].size() + parts[k].size() - 2 > maxPoints) continue;
                std::vector<int> merged = joinAcross(parts[i], parts[k]);
                if (merged.empty() || !isConvex(p, merged)) continue;
                parts[i] = std::move(merged);
                parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(k));
                // The parts after k have shifted, so both loops end and the search starts over.
                // Each join leaves one part fewer, which bounds the repeats.
                joined = true;
            }
        }
    }
    for (const auto& part : parts) {
        std::vector<Vec2> piece;
        piece.reserve(part.size());
        for (int j : part)
            piece.push_back(p[static_cast<size_t>(j)]);
        pieces.push_back(std::move(piece));
    }
    return true;
}

}  // namespace lw::physics
