// Our stadium, built in code from its readable sources (StadiumSource): the stadium model the
// match loads from "Data\Game\BKG\" and the sky "sky.nif" of "Data\Game\Graphics\".
#pragma once

#include "libs/engine/core/object/NiObject.h"

#include <string>
#include <vector>

class NiNode;
struct StadiumSource;

// Match coordinates (metres; x across, y along the pitch, z up; goal 0 behind y = +length/2).
// Root "stadium" (vertex colours unlit, both faces drawn) holds:
// - "fieldplane" at the origin: "grass" (stripes over the outer boundary), "surround" (the
//   ground out to the stands, 0.1 lower) and "lines" 0.03 above the grass: touch and goal
//   lines with their outer edge on the pitch's edge, the halfway line, centre circle, spots,
//   penalty and goal areas with their outer edges on the areas' edges, penalty arcs, corner
//   arcs;
// - "goal0" and "goal1": posts and crossbar ("posts", inner edges on the goal's width and
//   height) and the half-transparent "net" spanning the goal's depth behind the line;
// - "boards": advertising boards facing the pitch, board distance beyond the outer boundary,
//   one mesh per board colour ("board_1", "board_2", ...), each board textured whole;
// - "stands": on each side a front wall, the crowd ("crowd", textured with the crowd picture
//   held in the file), the back wall and a roof;
// - "floodlights": four masts beyond the stands' corners with their lamps.
NiNode* BuildStadiumScene(const StadiumSource& kSource);

// The sky: root "sky" (unlit) with the dome "sky_dome" (radius 400 about the origin, ground
// colour below the horizon, the horizon colour up to the top colour above) and the node
// "SkyCamera" holding the sky's camera, whose scene is the root. The top-level objects are the
// root and the camera.
void BuildSkyScene(const StadiumSource& kSource, std::vector<NiPointer<NiObject>>& kObjects);

// Reads the description and "FieldDb.ini" and writes "<bkg folder>/stadium1.nif" and
// "<graphics folder>/sky.nif" (scrambled as loose game files unless told otherwise); false with
// the reason.
bool WriteStadiumFiles(const std::string& kDescription, const std::string& kFieldDb, const std::string& kBkgFolder,
                       const std::string& kGraphicsFolder, bool bScrambled, std::string& kError);
