/*
 * Builds an indexed triangle mesh from an engine's sample grid and encodes it in memory through an
 * assimp scene. MeshOfSurface numbers the samples and turns grid faces into vertex triples; a
 * caller may then add colours before EncodeMesh copies the mesh into a scene and exports it. The
 * steps share no state, so one mesh can be encoded in several formats.
 */
#include "io/mesh_export.h"

#include "surfaces/grid_faces.h"
#include "surfaces/grid_normals.h"

#include <assimp/Exporter.hpp>
#include <assimp/scene.h>
#include <memory>

namespace surfaces {

namespace {

// assimp's exporter identifiers.
const char* ExporterId(MeshFormat format)
{
    switch (format) {
    case MeshFormat::kStl:
        return "stlb";
    case MeshFormat::kPly:
        return "ply";
    case MeshFormat::kGlb:
        return "glb2";
    }
    return "";
}

aiVector3D ToAi(const Point3& p)
{
    // ai_real is single precision in assimp's usual build, so coordinates lose digits here.
    return aiVector3D(
        static_cast<ai_real>(p.x), static_cast<ai_real>(p.y), static_cast<ai_real>(p.z));
}

// A scene of one node holding one triangle mesh with one default material;
// the scene owns everything and frees it.
std::unique_ptr<aiScene> SceneOf(const SurfaceMesh& mesh)
{
    // The aiScene destructor deletes all that is attached below, so each array must come from
    // new[] and each object from new, even arrays of one element.
    auto scene = std::make_unique<aiScene>();
    scene->mRootNode = new aiNode("surface");
    scene->mRootNode->mNumMeshes = 1;
    scene->mRootNode->mMeshes = new unsigned int[1] { 0 };
    scene->mNumMaterials = 1;
    scene->mMaterials = new aiMaterial* [1] { new aiMaterial() };
    scene->mNumMeshes = 1;
    scene->mMeshes = new aiMesh* [1] { new aiMesh() };

    aiMesh& out = *scene->mMeshes[0];
    out.mName = "surface";
    out.mMaterialIndex = 0;
    out.mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    const auto count = static_cast<unsigned int>(mesh.positions.size());
    out.mNumVertices = count;
    out.mVertices = new aiVector3D[count];
    out.mNormals = new aiVector3D[count];
    // Reads a normal for each position, so the two vectors must be equally long.
    for (unsigned int n = 0; n < count; ++n) {
        out.mVertices[n] = ToAi(mesh.positions[n]);
        out.mNormals[n] = ToAi(mesh.normals[n]);
    }
    // Colours are all or nothing: a vector of any other length than the positions is ignored
    // without an error.
    if (mesh.colours.size() == mesh.positions.size() && count > 0) {
        out.mColors[0] = new aiColor4D[count];
        for (unsigned int n = 0; n < count; ++n) {
            const VertexColour& c = mesh.colours[n];
            out.mColors[0][n] = aiColor4D(c.red, c.green, c.blue, c.alpha);
        }
    }
    out.mNumFaces = static_cast<unsigned int>(mesh.triangles.size());
    out.mFaces = new aiFace[out.mNumFaces];
    for (unsigned int f = 0; f < out.mNumFaces; ++f) {
        aiFace& face = out.mFaces[f];
        face.mNumIndices = 3;
        face.mIndices = new unsigned int[3];
        for (int c = 0; c < 3; ++c)
            face.mIndices[c] = static_cast<unsigned int>(mesh.triangles[f][c]);
    }
    return scene;
}

} // namespace

// Reads Samp without a null check, so the sample grid must exist and be filled. Colours are left
// empty.
SurfaceMesh MeshOfSurface(const SurfaceEngine& engine)
{
    SurfaceMesh mesh;
    const SampleLayout layout = engine.Layout();
    const std::vector<Point3> normals = SampleNormals(engine.Samp, layout);
    // index[l * cols + k]: the vertex of sample (l, k).
    std::vector<int> index(static_cast<std::size_t>(layout.rows) * layout.cols, -1);
    for (int l = 0; l < layout.rows; ++l)
        for (int k = 0; k < layout.RowLength(l); ++k) {
            // Grid places count full rows, vertices only the samples in use. If rows held 3, 2 and
            // 1 samples in 3 columns, sample (2, 0) would be at place 6 but be vertex 5.
            const std::size_t at = static_cast<std::size_t>(l) * layout.cols + k;
            index[at] = static_cast<int>(mesh.positions.size());
            mesh.positions.push_back(engine.Samp[l][k]);
            mesh.normals.push_back(normals[at]);
        }
    const auto vertex = [&](const GridIndex& g) {
        return index[static_cast<std::size_t>(g.row) * layout.cols + g.col];
    };
    for (const GridFace& face : GridFaces(layout)) {
        if (face.shape != FaceShape::Quad) {
            const auto c = face.Corners();
            mesh.triangles.push_back({ vertex(c[0]), vertex(c[1]), vertex(c[2]) });
            continue;
        }
        // Both halves come from the same cell and use the shared index, so the vertices on the
        // diagonal are not duplicated.
        for (FaceShape half : { FaceShape::NearTriangle, FaceShape::FarTriangle }) {
            const auto c = GridFace { face.cell, half }.Corners();
            mesh.triangles.push_back({ vertex(c[0]), vertex(c[1]), vertex(c[2]) });
        }
    }
    return mesh;
}

std::optional<std::string> EncodeMesh(
    const SurfaceMesh& mesh, MeshFormat format, std::string& failure)
{
    const std::unique_ptr<aiScene> scene = SceneOf(mesh);
    Assimp::Exporter exporter;
    // The 0 requests no processing steps beyond those the chosen exporter demands itself.
    const aiExportDataBlob* blob = exporter.ExportToBlob(scene.get(), ExporterId(format), 0);
    if (blob == nullptr) {
        failure = std::string("the mesh cannot be encoded: ") + exporter.GetErrorString();
        return std::nullopt;
    }
    // The exporter owns the blob, so the bytes are copied before it is destroyed. The explicit
    // size is needed because binary formats contain zero bytes.
    return std::string(static_cast<const char*>(blob->data), blob->size);
}

} // namespace surfaces
