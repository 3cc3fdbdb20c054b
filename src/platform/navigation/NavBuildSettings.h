#pragma once

namespace hh {

// How a navigation mesh is baked: the agent it is made for and the voxel grid it is sampled on.
// Lengths are in world units, the slope in degrees.
struct NavBuildSettings {
    float _agentRadius = 0.5f;    // walls and obstacle edges are kept this far away
    float _agentHeight = 2.0f;    // minimum free height above a walkable surface
    float _agentMaxClimb = 0.4f;  // steps up to this height are walked over
    float _agentMaxSlope = 45.0f;
    float _cellSize = 0.25f;   // horizontal grid resolution
    float _cellHeight = 0.1f;  // vertical grid resolution
    // Areas smaller than this (square units) are dropped, so specks of ground do not become
    // unreachable islands.
    float _minRegionArea = 4.0f;
};

}  // namespace hh
