/*
 * Runs a small Python script on a DXF file and turns its printed words back into a Report that
 * tests can compare with what they exported. Read writes the script to the scratch folder,
 * collects its output through a pipe, and parses it only after a zero exit status. The script and
 * the parser share a plain word format, so a change to one print line needs the same change in the
 * parsing loop.
 */
#pragma once
// Reads a DXF file with ezdxf, an independent reader, through the system's
// Python: the audit's findings, the 3DFACE corners of its entity model, and the
// 3DLINE entities from its tag reader (its entity model has no 3DLINE).

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/XYZPoint.h"

namespace ezdxfcheck {

struct Entity {
    std::string layer;
    int colour = 0;
    std::vector<Tavolin::XYZPoint> points;
};

struct Report {
    // Set only by the script's closing "end" line, so check it before trusting the other fields;
    // -1 in the counts means nothing was read.
    bool ran = false;
    int auditErrors = -1;
    int otherFixes = -1; // fixes beyond dropping the 3DLINEs from the entity model
    std::vector<Entity> faces;
    std::vector<Entity> lines;
};

// Coordinates are printed with repr, whose shortest round-trip form gives back the same doubles. A
// 3DLINE without an explicit layer or colour tag raises KeyError, which ends in a nonzero exit and
// a Report with ran false.
inline char const* kScript = R"PY(
import sys
import ezdxf
from ezdxf.lldxf.tagger import ascii_tags_loader
path = sys.argv[1]
doc = ezdxf.readfile(path)
auditor = doc.audit()
print("errors", len(auditor.errors))
other = [f for f in auditor.fixes if "3DLINE" not in f.message]
print("otherfixes", len(other))
for e in doc.modelspace().query("3DFACE"):
    v = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx2, e.dxf.vtx3]
    print("face", e.dxf.layer, e.dxf.color, " ".join("%r %r %r" % (p.x, p.y, p.z) for p in v))
with open(path, "rt") as f:
    tags = list(ascii_tags_loader(f))
i = 0
while i < len(tags):
    if tags[i].code == 0 and tags[i].value == "3DLINE":
        values = {}
        i += 1
        while i < len(tags) and tags[i].code != 0:
            values[tags[i].code] = tags[i].value
            i += 1
        print("line", values[8], values[62], " ".join(repr(float(values[c])) for c in (10, 20, 30, 11, 21, 31)))
    else:
        i += 1
print("end")
)PY";

inline Report Read(std::string const& dxfPath, std::string const& scratchFolder)
{
    Report report;
    std::string script = scratchFolder + "/read_dxf.py";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before Python opens it.
    std::ofstream(script) << kScript;
    std::string command = "/usr/bin/python3 '" + script + "' '" + dxfPath + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return report;
    std::string output;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    if (pclose(pipe) != 0)
        return report;
    std::istringstream in(output);
    std::string word;
    // Unknown words are skipped, since warnings on stderr share the pipe.
    while (in >> word) {
        if (word == "errors") {
            in >> report.auditErrors;
        } else if (word == "otherfixes") {
            in >> report.otherFixes;
        } else if (word == "face" || word == "line") {
            Entity e;
            in >> e.layer >> e.colour;
            int const count = word == "face" ? 4 : 2;
            for (int k = 0; k < count; ++k) {
                Tavolin::XYZPoint p;
                in >> p.x >> p.y >> p.z;
                e.points.push_back(p);
            }
            (word == "face" ? report.faces : report.lines).push_back(e);
        } else if (word == "end") {
            report.ran = true;
        }
    }
    return report;
}

} // namespace ezdxfcheck
