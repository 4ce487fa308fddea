/*
 * A smart pointer owns the loaded file and the helpers walk its linked lists, so the meshes and
 * materials they hand out are valid only while that File lives.
 */
#pragma once
// Loads a 3DS file with lib3ds, an independent reader, for checking the exporter.

extern "C" {
#include <lib3ds/camera.h>
#include <lib3ds/file.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
}

#include <cstring>
#include <memory>
#include <string>

namespace lib3dscheck {

// unique_ptr does not call its deleter for a null pointer.
struct FileFree {
    void operator()(Lib3dsFile* f) const { lib3ds_file_free(f); }
};
using File = std::unique_ptr<Lib3dsFile, FileFree>;

// Empty when lib3ds cannot read the file, so test the result before dereferencing it.
inline File Load(std::string const& path)
{
    return File(lib3ds_file_load(path.c_str()));
}

inline int CountMeshes(Lib3dsFile const& f)
{
    int n = 0;
    for (Lib3dsMesh* m = f.meshes; m; m = m->next)
        ++n;
    return n;
}

inline int CountMaterials(Lib3dsFile const& f)
{
    int n = 0;
    for (Lib3dsMaterial* m = f.materials; m; m = m->next)
        ++n;
    return n;
}

inline int CountCameras(Lib3dsFile const& f)
{
    int n = 0;
    for (Lib3dsCamera* c = f.cameras; c; c = c->next)
        ++n;
    return n;
}

// Names must match exactly, case included; of duplicates the first in the list is returned.
inline Lib3dsMesh* FindMesh(Lib3dsFile const& f, std::string const& name)
{
    for (Lib3dsMesh* m = f.meshes; m; m = m->next)
        if (name == m->name)
            return m;
    return nullptr;
}

inline Lib3dsMaterial* FindMaterial(Lib3dsFile const& f, std::string const& name)
{
    for (Lib3dsMaterial* m = f.materials; m; m = m->next)
        if (name == m->name)
            return m;
    return nullptr;
}

} // namespace lib3dscheck
