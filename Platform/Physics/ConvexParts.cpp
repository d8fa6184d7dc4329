#include "Platform/Physics/ConvexParts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>

namespace tf {
namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// The turn at `b` on the way a -> b -> c, relative to the edge lengths (the sine of the angle).
float Turn(Vector2 a, Vector2 b, Vector2 c) {
    const Vector2 e1 = b - a, e2 = c - b;
    const float len = std::sqrt(e1.SqrMagnitude() * e2.SqrMagnitude());
    return len > 0 ? Cross(e1, e2) / len : 0;
}

constexpr float kStraight = 1e-5f;  // turns smaller than this count as a straight line

float Orientation(Vector2 a, Vector2 b, Vector2 c) { return Cross(b - a, c - a); }

bool OnSegment(Vector2 a, Vector2 b, Vector2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Segments a-b and c-d meet (touching counts).
bool SegmentsMeet(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    const float o1 = Orientation(a, b, c), o2 = Orientation(a, b, d);
    const float o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
    return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) || (o3 == 0 && OnSegment(c, d, a)) ||
           (o4 == 0 && OnSegment(c, d, b));
}

// `p` inside or on the counter-clockwise triangle a, b, c.
bool InTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p) {
    return Orientation(a, b, p) >= 0 && Orientation(b, c, p) >= 0 && Orientation(c, a, p) >= 0;
}

using Part = std::vector<int>;  // indices into the outline, counter-clockwise

bool IsConvex(const Part& part, const std::vector<Vector2>& pts) {
    const size_t n = part.size();
    for (size_t i = 0; i < n; ++i)
        if (Turn(pts[part[i]], pts[part[(i + 1) % n]], pts[part[(i + 2) % n]]) < -kStraight) return false;
    return true;
}

// `a` and `b` joined across an edge they share, or empty when they share none.
Part Joined(const Part& a, const Part& b) {
    const size_t na = a.size(), nb = b.size();
    for (size_t i = 0; i < na; ++i)
        for (size_t j = 0; j < nb; ++j) {
            // a runs u -> v where b runs v -> u.
            if (a[i] != b[(j + 1) % nb] || a[(i + 1) % na] != b[j]) continue;
            Part out;
            for (size_t k = 0; k < na; ++k) out.push_back(a[(i + 1 + k) % na]);  // v ... u
            for (size_t k = 2; k < nb; ++k) out.push_back(b[(j + k) % nb]);      // after u, before v
            return out;
        }
    return {};
}

std::string Point(size_t i) { return "point " + std::to_string(i); }

// The first pair (by the lower index, then the higher) of corners closer than the least
// distance, or {n, n}. Corners sorted by x: only those within that distance in x are compared.
std::pair<size_t, size_t> FirstSamePlace(const std::vector<Vector2>& pts) {
    const size_t n = pts.size();
    std::vector<size_t> byX(n);
    std::iota(byX.begin(), byX.end(), size_t{0});
    std::sort(byX.begin(), byX.end(), [&](size_t a, size_t b) { return pts[a].x < pts[b].x; });
    std::pair<size_t, size_t> first{n, n};
    for (size_t k = 0; k < n; ++k)
        for (size_t l = k + 1; l < n && pts[byX[l]].x - pts[byX[k]].x < kMinCornerDistance; ++l)
            if ((pts[byX[k]] - pts[byX[l]]).SqrMagnitude() < kMinCornerDistance * kMinCornerDistance)
                first = std::min(first, std::pair<size_t, size_t>(std::minmax(byX[k], byX[l])));
    return first;
}

// The first pair of edges (edge i runs from point i to the next) that meet without being
// neighbours, or {n, n}. Edges sorted by their left end: only those overlapping in x are compared.
std::pair<size_t, size_t> FirstCrossing(const std::vector<Vector2>& pts) {
    const size_t n = pts.size();
    const auto left = [&](size_t e) { return std::min(pts[e].x, pts[(e + 1) % n].x); };
    const auto right = [&](size_t e) { return std::max(pts[e].x, pts[(e + 1) % n].x); };
    std::vector<size_t> byLeft(n);
    std::iota(byLeft.begin(), byLeft.end(), size_t{0});
    std::sort(byLeft.begin(), byLeft.end(), [&](size_t a, size_t b) { return left(a) < left(b); });
    std::pair<size_t, size_t> first{n, n};
    for (size_t k = 0; k < n; ++k) {
        const size_t e = byLeft[k];
        const float reach = right(e);
        for (size_t l = k + 1; l < n && left(byLeft[l]) <= reach; ++l) {
            const auto [i, j] = std::minmax(e, byLeft[l]);
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a corner
            if (SegmentsMeet(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n])) first = std::min(first, std::pair{i, j});
        }
    }
    return first;
}

// A ring of outline indices as a doubly linked list, for taking corners out in constant time.
struct Ring {
    std::vector<int> prev, next;
    int size = 0;
    explicit Ring(const std::vector<int>& order) : prev(order.size()), next(order.size()), size(static_cast<int>(order.size())) {
        const size_t m = order.size();
        for (size_t k = 0; k < m; ++k) {
            next[static_cast<size_t>(order[k])] = order[(k + 1) % m];
            prev[static_cast<size_t>(order[k])] = order[(k + m - 1) % m];
        }
    }
    void Remove(int v) {
        next[static_cast<size_t>(prev[static_cast<size_t>(v)])] = next[static_cast<size_t>(v)];
        prev[static_cast<size_t>(next[static_cast<size_t>(v)])] = prev[static_cast<size_t>(v)];
        --size;
    }
};

}  // namespace

ConvexSplit SplitIntoConvexParts(const std::vector<Vector2>& pts, int maxCorners) {
    ConvexSplit out;
    const size_t n = pts.size();
    if (n < 3) {
        out.problem = "a polygon needs at least 3 points, found " + std::to_string(n);
        return out;
    }
    if (n > kMaxOutlinePoints) {
        out.problem = "a polygon may have at most " + std::to_string(kMaxOutlinePoints) + " points, found " + std::to_string(n);
        return out;
    }
    for (const Vector2 p : pts)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            out.problem = "a point is not a finite number";
            return out;
        }
    if (const auto [i, j] = FirstSamePlace(pts); i < n) {
        out.problem = Point(i) + " and " + Point(j) + " are at the same place";
        return out;
    }
    bool straight = true;  // every corner on one line
    for (size_t i = 0; i < n && straight; ++i)
        straight = std::abs(Turn(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n])) < kStraight;
    if (straight) {
        out.problem = "the outline has no area";
        return out;
    }
    for (size_t i = 0; i < n; ++i) {
        // An edge folding straight back over the one before it.
        const Vector2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
        if (std::abs(Turn(a, b, c)) < kStraight && Dot(b - a, c - b) < 0) {
            out.problem = "the outline folds back on itself at " + Point(i);
            return out;
        }
    }
    if (const auto [i, j] = FirstCrossing(pts); i < n) {
        out.problem = "the edge from " + Point(i) + " crosses the edge from " + Point(j);
        return out;
    }
    float area2 = 0;
    for (size_t i = 0; i < n; ++i) area2 += Cross(pts[i], pts[(i + 1) % n]);
    if (std::abs(area2) < 1e-6f) {
        out.problem = "the outline has no area";
        return out;
    }

    // Counter-clockwise, without corners on straight lines: a corner taken out may leave its
    // neighbours straight in turn, so they are looked at again.
    std::vector<int> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<int>(area2 > 0 ? i : n - 1 - i);
    Ring ring(order);
    const auto turn = [&](int v) {
        return Turn(pts[static_cast<size_t>(ring.prev[static_cast<size_t>(v)])], pts[static_cast<size_t>(v)],
                    pts[static_cast<size_t>(ring.next[static_cast<size_t>(v)])]);
    };
    std::vector<bool> gone(n, false);
    std::vector<int> look(order.rbegin(), order.rend());
    while (!look.empty() && ring.size > 3) {
        const int v = look.back();
        look.pop_back();
        if (gone[static_cast<size_t>(v)] || std::abs(turn(v)) >= kStraight) continue;
        gone[static_cast<size_t>(v)] = true;
        look.push_back(ring.next[static_cast<size_t>(v)]);
        look.push_back(ring.prev[static_cast<size_t>(v)]);
        ring.Remove(v);
    }
    const int start = *std::find_if(order.begin(), order.end(), [&](int v) { return !gone[static_cast<size_t>(v)]; });

    // Ear clipping into triangles. Only a corner turning the other way (reflex) can lie inside
    // a convex corner's triangle, so only those are looked at.
    std::vector<int> reflex;
    for (int r = start, k = 0; k < ring.size; r = ring.next[static_cast<size_t>(r)], ++k)
        if (turn(r) <= kStraight) reflex.push_back(r);
    const auto isEar = [&](int v) {
        const int p = ring.prev[static_cast<size_t>(v)], q = ring.next[static_cast<size_t>(v)];
        if (turn(v) <= kStraight) return false;  // reflex or straight
        const Vector2 a = pts[static_cast<size_t>(p)], b = pts[static_cast<size_t>(v)], c = pts[static_cast<size_t>(q)];
        const float left = std::min({a.x, b.x, c.x}), right = std::max({a.x, b.x, c.x});
        const float low = std::min({a.y, b.y, c.y}), high = std::max({a.y, b.y, c.y});
        for (const int r : reflex) {
            const Vector2 at = pts[static_cast<size_t>(r)];
            if (at.x < left || at.x > right || at.y < low || at.y > high) continue;
            if (r != p && r != v && r != q && !gone[static_cast<size_t>(r)] && turn(r) <= kStraight && InTriangle(a, b, c, at))
                return false;
        }
        return true;
    };
    struct Diagonal {
        int from, to;  // the edge from -> to of the triangle cut off; the rest runs to -> from
        size_t triangle;
    };
    std::vector<Part> parts;
    std::vector<Diagonal> diagonals;
    int v = start;  // always a corner still in the ring
    for (int misses = 0; ring.size > 3;) {
        if (isEar(v)) {
            const int p = ring.prev[static_cast<size_t>(v)], q = ring.next[static_cast<size_t>(v)];
            parts.push_back({p, v, q});
            diagonals.push_back({q, p, parts.size() - 1});
            gone[static_cast<size_t>(v)] = true;
            ring.Remove(v);
            if (reflex.size() > 64 && 2 * static_cast<int>(reflex.size()) > 3 * ring.size)
                std::erase_if(reflex, [&](int r) { return gone[static_cast<size_t>(r)] || turn(r) > kStraight; });
            v = p;  // the corner before is the likeliest next ear
            misses = 0;
        } else if (++misses > ring.size) {
            out.problem = "the outline cannot be cut into convex parts";
            return out;
        } else {
            v = ring.next[static_cast<size_t>(v)];
        }
    }
    parts.push_back({ring.prev[static_cast<size_t>(v)], v, ring.next[static_cast<size_t>(v)]});

    // Join the triangles across their diagonals while the join stays convex and small enough
    // (each diagonal looked at once: linear in the outline's corners).
    std::unordered_map<std::uint64_t, size_t> edgeOwner;  // directed edge -> triangle holding it
    const auto key = [](int a, int b) { return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b); };
    for (size_t t = 0; t < parts.size(); ++t)
        for (size_t k = 0; k < parts[t].size(); ++k) edgeOwner[key(parts[t][k], parts[t][(k + 1) % parts[t].size()])] = t;
    std::vector<size_t> root(parts.size());
    std::iota(root.begin(), root.end(), size_t{0});
    const auto find = [&](size_t t) {
        while (root[t] != t) t = root[t] = root[root[t]];
        return t;
    };
    for (auto d = diagonals.rbegin(); d != diagonals.rend(); ++d) {
        const auto other = edgeOwner.find(key(d->to, d->from));
        if (other == edgeOwner.end()) continue;
        const size_t a = find(d->triangle), b = find(other->second);
        if (a == b) continue;
        Part j = Joined(parts[a], parts[b]);
        if (j.empty() || static_cast<int>(j.size()) > maxCorners || !IsConvex(j, pts)) continue;
        parts[a] = std::move(j);
        parts[b].clear();
        root[b] = a;
    }
    for (const Part& p : parts) {
        if (p.empty()) continue;
        std::vector<Vector2> corners;
        for (const int i : p) corners.push_back(pts[static_cast<size_t>(i)]);
        out.parts.push_back(std::move(corners));
    }
    return out;
}

}  // namespace tf
