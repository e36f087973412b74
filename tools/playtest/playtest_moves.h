// The skilled player's moves: which of the nine directions to hold in the
// coming frame. Every plan holds one direction for a few frames and then
// another until the end of the look-ahead; each is played out against where
// the hazards will be (bullets as their motion patterns move them, laser
// rays as they grow, bodies, wells) and scored by the hits it would
// take, how close it passes, how cornered it ends and how far it stays from
// the post the player wants to hold. Only the first frame of the best plan
// is played; the next frame plans afresh.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "tools/playtest/playtest_field.h"

namespace playtest_player {

constexpr int FIRST_LEG = 4;       // frames of a plan's first direction
// The pull toward the post counts in every frame of a plan (sooner is
// better) and a little at its end.
constexpr double PATH_SHARE = 3.0 / LOOKAHEAD;
constexpr double END_SHARE = 0.2;
// A hit as far as the plan can tell, and a pass too close for comfort.
constexpr double HIT_COST = 4000;
constexpr double NEAR_COST = 10;

struct MoveRequest {
  double postX = 320, postY = 240;     // where the player wants to be
  double weightX = 0.8, weightY = 1.5; // how much it wants it, per pixel off
  int baseSpeed = 6;                   // the character's speed
  int slowHold = 0;                    // frames SLOW MOVE has been held
  bool shotSlows = true;               // SHOT is also SLOW MOVE
  bool holdShot = false;               // SHOT stays held all along
  int immuneFrames = 0;                // frames nothing can hit the player
  std::array<double, 9> moveCost{};    // the player's own cost of each first move
};

struct MoveChoice {
  int dx = 0, dy = 0;
  bool hitAhead = false;   // even the best plan is hit within the first frames
  double danger = 0;       // the best plan's hazard cost
};

class MovePlanner {
 public:
  MoveChoice Choose(const Field& f, const MoveRequest& r) {
    px_ = f.me.x;
    py_ = f.me.y;
    Speeds(r);
    Gather(f, r);
    // The cost of each first leg, shared by the second legs that follow it.
    std::array<double, 9> firstCost{};
    std::array<double, 9> firstHit{};
    std::array<double, 9> firstPath{};
    std::array<double, 9> legX{}, legY{};
    for (int m = 0; m < 9; ++m) {
      double x = px_, y = py_, cost = 0, hit = 0, path = 0;
      for (int t = 1; t <= FIRST_LEG; ++t) {
        Step(x, y, m, t);
        double h = 0;
        cost += Danger(x, y, t, h);
        hit += h;
        path += Objective(x, y, r, PATH_SHARE);
      }
      firstCost[m] = cost;
      firstPath[m] = path;
      firstHit[m] = hit;
      legX[m] = x;
      legY[m] = y;
    }
    MoveChoice best;
    double bestCost = 1e300;
    for (int m = 0; m < 9; ++m) {
      const double lead = firstCost[m] + firstPath[m] + r.moveCost[m];
      for (int n = 0; n < 9; ++n) {
        double x = legX[m], y = legY[m], cost = lead;
        for (int t = FIRST_LEG + 1; t <= LOOKAHEAD && cost < bestCost; ++t) {
          Step(x, y, n, t);
          double h = 0;   // hits after the first leg weigh only through the cost
          cost += Danger(x, y, t, h) + Objective(x, y, r, PATH_SHARE);
        }
        if (cost >= bestCost) continue;
        cost += Objective(x, y, r, END_SHARE) + Cornered(x, y);
        if (cost < bestCost) {
          bestCost = cost;
          best.dx = m % 3 - 1;
          best.dy = m / 3 - 1;
          best.hitAhead = firstHit[m] > 0;
          best.danger = firstCost[m];
        }
      }
    }
    return best;
  }

  // How much danger stands around a point in the coming frames (the
  // hazards' closest approach, weighed): for choosing posts.
  double DangerNear(const Field& f, double x, double y, double reach) const {
    double d = 0;
    for (const Hazard& h : f.hazards) {
      for (int t : {0, 6, 12}) {
        if (t < h.from || t > h.to) continue;
        const double dist = std::hypot(h.x[t] - x, h.y[t] - y) - h.radius;
        if (dist < reach) d += (reach - dist) / reach;
      }
    }
    for (const LaserRay& ray : f.lasers) {
      const double dist = RayDistance(ray, x, y, 6) - ray.radius;
      if (dist < reach) d += 3 * (reach - dist) / reach;
    }
    return d;
  }

 private:
  std::vector<const Hazard*> near_;
  std::vector<const LaserRay*> rays_;
  std::array<double, LOOKAHEAD + 1> speed_{};
  double px_ = 0, py_ = 0;
  int immune_ = 0;

  // The player's speed in each frame of the look-ahead.
  void Speeds(const MoveRequest& r) {
    int held = r.slowHold;
    for (int t = 1; t <= LOOKAHEAD; ++t) {
      int speed = r.baseSpeed;
      if (r.holdShot && r.shotSlows) {
        if (held + 1 > 15) speed = std::max(2, speed - (held - 14) / 5);
        held += 1;
      }
      speed_[t] = speed;
    }
    immune_ = r.immuneFrames;
  }

  void Step(double& x, double& y, int move, int t) const {
    x = std::clamp(x + (move % 3 - 1) * speed_[t], FIELD_LEFT, FIELD_RIGHT);
    y = std::clamp(y + (move / 3 - 1) * speed_[t], FIELD_TOP, FIELD_BOTTOM);
  }

  // The hazards that could come near any plan, played out once.
  void Gather(const Field& f, const MoveRequest& r) {
    near_.clear();
    rays_.clear();
    const double reach = r.baseSpeed * 1.0;
    for (const Hazard& h : f.hazards) {
      bool close = false;
      for (int t = h.from; t <= h.to && !close; ++t)
        close = std::hypot(h.x[t] - px_, h.y[t] - py_) < h.radius + reach * t + 24;
      if (close) near_.push_back(&h);
    }
    for (const LaserRay& ray : f.lasers) rays_.push_back(&ray);
  }

  // Distance from (x, y) to the live part of a ray `t` frames on.
  static double RayDistance(const LaserRay& ray, double x, double y, int t) {
    const int from = ray.from + (ray.retracting ? t : 0);
    const int to = ray.to + t;
    if (from >= to) return 1e9;
    const double ox = ray.ox + ray.ovx * t, oy = ray.oy + ray.ovy * t;
    const double ax = ox + ray.sx * (from + 1), ay = oy + ray.sy * (from + 1);
    const double bx = ox + ray.sx * to, by = oy + ray.sy * to;
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    double u = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0;
    u = std::clamp(u, 0.0, 1.0);
    return std::hypot(x - (ax + u * dx), y - (ay + u * dy));
  }

  // The hazard cost of standing at (x, y) in frame t; `hit` counts the hits
  // it would take there.
  double Danger(double x, double y, int t, double& hit) const {
    if (t < immune_) return 0;
    const double weight = (LOOKAHEAD + 6.0 - t) / (LOOKAHEAD + 6.0);
    const double sure = 1.0 + 0.3 * t;          // within this of the edge: a hit, as far as we can tell
    const double soft = 9.0 + 0.6 * t;          // within this: too close
    double cost = 0;
    for (const Hazard* h : near_) {
      if (t < h->from || t > h->to) continue;
      const Hazard& n = *h;
      const double dx = n.x[t] - x, dy = n.y[t] - y;
      const double reach = n.radius + soft;
      const double d2 = dx * dx + dy * dy;
      if (d2 >= reach * reach) continue;
      const double edge = std::sqrt(d2) - n.radius;
      if (edge < sure) {
        hit += 1;
        cost += HIT_COST * weight;
      }
      const double q = (soft - std::max(edge, 0.0)) / soft;
      cost += NEAR_COST * weight * q * q;
    }
    for (const LaserRay* ray : rays_) {
      const double edge = RayDistance(*ray, x, y, t) - ray->radius;
      if (edge >= soft) continue;
      if (edge < sure) {
        hit += 1;
        cost += HIT_COST * weight;
      }
      const double q = (soft - std::max(edge, 0.0)) / soft;
      cost += NEAR_COST * weight * q * q;
    }
    return cost;
  }

  double Objective(double x, double y, const MoveRequest& r, double share) const {
    return share * (r.weightX * std::abs(x - r.postX) + r.weightY * std::abs(y - r.postY));
  }

  // Ending against an edge leaves half the ways out.
  static double Cornered(double x, double y) {
    double c = 0;
    if (x < FIELD_LEFT + 12 || x > FIELD_RIGHT - 12) c += 20;
    if (y < FIELD_TOP + 12 || y > FIELD_BOTTOM - 12) c += 20;
    return c;
  }
};

}  // namespace playtest_player
