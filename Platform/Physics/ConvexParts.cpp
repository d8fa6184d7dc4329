#include "Platform/Physics/ConvexParts.h"

#include <cmath>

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

}  // namespace

ConvexSplit SplitIntoConvexParts(const std::vector<Vector2>& pts, int maxCorners) {
    ConvexSplit out;
    const size_t n = pts.size();
    if (n < 3) {
        out.problem = "a polygon needs at least 3 points, found " + std::to_string(n);
        return out;
    }
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if ((pts[i] - pts[j]).SqrMagnitude() < kMinCornerDistance * kMinCornerDistance) {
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
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsMeet(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n])) {
                out.problem = "the edge from " + Point(i) + " crosses the edge from " + Point(j);
                return out;
            }
        }
    float area2 = 0;
    for (size_t i = 0; i < n; ++i) area2 += Cross(pts[i], pts[(i + 1) % n]);
    if (std::abs(area2) < 1e-6f) {
        out.problem = "the outline has no area";
        return out;
    }

    // Counter-clockwise, without corners on straight lines.
    Part ring;
    for (size_t i = 0; i < n; ++i) ring.push_back(static_cast<int>(area2 > 0 ? i : n - 1 - i));
    for (size_t i = 0; i < ring.size() && ring.size() > 3;) {
        const size_t m = ring.size();
        if (std::abs(Turn(pts[ring[(i + m - 1) % m]], pts[ring[i]], pts[ring[(i + 1) % m]])) < kStraight) {
            ring.erase(ring.begin() + static_cast<long>(i));
            i = 0;
        } else {
            ++i;
        }
    }

    // Ear clipping into triangles.
    std::vector<Part> parts;
    while (ring.size() > 3) {
        const size_t m = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            const int p = ring[(i + m - 1) % m], v = ring[i], q = ring[(i + 1) % m];
            if (Turn(pts[p], pts[v], pts[q]) <= kStraight) continue;  // reflex or straight
            bool empty = true;
            for (const int r : ring)
                if (r != p && r != v && r != q && InTriangle(pts[p], pts[v], pts[q], pts[r])) empty = false;
            if (!empty) continue;
            parts.push_back({p, v, q});
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
        }
        if (!clipped) {
            out.problem = "the outline cannot be cut into convex parts";
            return out;
        }
    }
    parts.push_back(ring);

    // Join neighbours while the join stays convex and small enough.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t a = 0; a < parts.size() && !joined; ++a)
            for (size_t b = a + 1; b < parts.size() && !joined; ++b) {
                Part j = Joined(parts[a], parts[b]);
                if (j.empty() || static_cast<int>(j.size()) > maxCorners || !IsConvex(j, pts)) continue;
                parts[a] = std::move(j);
                parts.erase(parts.begin() + static_cast<long>(b));
                joined = true;
            }
    }
    for (const Part& p : parts) {
        std::vector<Vector2> corners;
        for (const int i : p) corners.push_back(pts[static_cast<size_t>(i)]);
        out.parts.push_back(std::move(corners));
    }
    return out;
}

}  // namespace tf
