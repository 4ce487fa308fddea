#pragma once
// The "tools" subcommand of the demo: draws a ground plane by four clicks and
// tears two walls off its back edges with the plane tools on a canvas without
// a screen, then prints the saved-planes text of the three-plane group.

int RunToolsDemo();
