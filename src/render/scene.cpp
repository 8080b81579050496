#include "render/scene.h"

#include <utility>

// TODO: not written yet.
Scene::Scene(SurfaceEngine& surface, GlApi& gl, std::function<void()> swapBuffers)
    : surface_(surface), gl_(gl), swapBuffers_(std::move(swapBuffers)) {}
void Scene::Mode(int) {}
void Scene::drawVertex() {}
void Scene::MyPoly() {}
void Scene::DrawScene() {}
