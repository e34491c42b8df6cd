// The textured scene of the scene tool: textures from files and from embedded pixels, and a
// camera.
#pragma once

class NiNode;

// A kit room: shirts with an external texture shared by two texturing properties, a badge over
// embedded palettised pixels, a bump-mapped floor and a camera looking at the shirts.
NiNode* BuildTexturedScene();
