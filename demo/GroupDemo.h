#pragma once
// The "group" subcommand of the demo: prints a two-plane group.

int RunGroupDemo();
