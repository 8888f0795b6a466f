#include "engine/render/renderer.h"

#include <algorithm>

namespace {

constexpr glm::vec3 BACKGROUND{0.11f, 0.094f, 0.082f};
// A software renderer prepares triangles on one thread and fills them on the others. Flushing lets both work at once.
constexpr size_t TRIANGLES_PER_FLUSH = 8000;
constexpr size_t TRIANGLES_PER_INSTANCE = 10;  // What starting an instance costs.

// Mesa's llvmpipe works through scenes, each what is drawn into one framebuffer between two flushes. A finished scene
// holds on to every texture and framebuffer that it used until it is started again, and a new scene takes the first
// finished one, or a new one while none has finished. So after a board, the scenes beyond those that the pages need
// keep its pictures and frames for good: over a hundred MiB for a large puzzle. After a large board, starting 8 scenes
// again left part of it held and 16 freed it all. llvmpipe makes at most 64, and once it has 64 each new scene waits
// for the first.
constexpr int SCENES_TO_EMPTY = 32;
// Steps of the shader that keeps one scene busy while the others are started: about 24 ms of one thread on the machine
// of docs/performance.md, in which freeing what the scenes held takes about 10. Each attempt that proves too short
// doubles them.
constexpr float STALL_ROUNDS = 200'000;

// Every pass starts from this state and returns to it.
void ResetState() {
    for (GLenum feature : {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_STENCIL_TEST}) {
        GL().glDisable(feature);
    }
    GL().glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GL().glDepthMask(GL_TRUE);
    GL().glDepthFunc(GL_LESS);
    GL().glFrontFace(GL_CCW);
    GL().glCullFace(GL_BACK);
}

bool HasCameraEffects(const GraphicsSettings& settings) {
    return settings.postProcessLayer || settings.depthOfField || settings.ambientOcclusion;
}

// The depth buffer of the bound framebuffer, which is the window's own (0) or one of Qt's.
bool CanTestDepth(GLint framebuffer) {
    auto& gl = GL();
    const GLenum attachment = framebuffer == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
    GLint type = GL_NONE, bits = 0;
    gl.glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                             &type);
    if (type != GL_NONE) {
        gl.glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                                 &bits);
    }
    return bits >= 16;
}

float Highest(const std::vector<DrawItem>& items) {
    float top = 0;
    for (const DrawItem& item : items) top = std::max(top, item.bounds.max.z);
    return top;
}

}  // namespace

Renderer::Targets::Targets(glm::ivec2 size, int samples) : samples(samples), scene(size, RenderTarget::Depth::Own) {
    if (samples > 1) multiSampled.emplace(size, samples);
}

bool Renderer::IsUpToDate(const World& world, glm::ivec2 size) const {
    return targets && targets->scene.Size() == size && drawnRevision == world.Revision() &&
           !targets->effects.LeftMotionBlur();
}

void Renderer::Draw(const World& world, glm::ivec2 size) {
    const GraphicsSettings& settings = world.graphics;
    const View view(world, size);
    const bool again = IsUpToDate(world, size);
    if (std::exchange(itemsRevision, world.root.Revision()) != world.root.Revision()) items = CollectDrawItems(world);
    ResetState();
    if (!assets) assets.emplace();
    assets->KeepOnlyThoseOf(items);
    if (!targets || targets->scene.Size() != size || targets->samples != settings.multiSamples) {
        targets.emplace(size, settings.multiSamples);
    }

    if (QUALITY_LEVELS[settings.qualityLevel].shadowMapSize == 0) {
        shadows.reset();
    } else {
        if (!shadows) shadows.emplace();
        shadows->Update(view, settings, items, *assets, programs);
    }
    drawnRevision = world.Revision();
    if (!HasCameraEffects(settings) && !targets->multiSampled) {
        frame = nullptr;
        sceneForWindow.emplace(view, again);
        targets->effects.Skip(view);
    } else {
        DrawSceneInto(view, *targets);
        frame = &targets->effects.Apply(view, settings, Highest(items), programs);
    }
    // Qt would otherwise change whichever vertex array is left bound.
    GL().glBindVertexArray(0);
}

void Renderer::DrawSceneInto(const View& view, const Targets& into) {
    into.multiSampled ? into.multiSampled->Bind() : into.scene.Bind();
    DrawScene(view);
    if (into.multiSampled) into.multiSampled->ResolveInto(into.scene);
}

void Renderer::DrawSceneIntoWindow(const View& view, bool keep) {
    auto& gl = GL();
    GLint window = 0;
    gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &window);
    if (!CanTestDepth(window)) {
        DrawSceneInto(view, *targets);
        frame = &targets->scene;
        gl.glBindFramebuffer(GL_FRAMEBUFFER, window);
        Present();
        return;
    }
    gl.glViewport(0, 0, view.size.x, view.size.y);
    // The heights that the scene leaves in the alpha channel are for the camera effects alone.
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    DrawScene(view);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The window's own items are tested against a cleared depth buffer.
    gl.glClear(GL_DEPTH_BUFFER_BIT);
    if (keep) {
        targets->scene.CopyFrom(window);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, window);
        frame = &targets->scene;
    }
}

void Renderer::DrawScene(const View& view) {
    auto& gl = GL();
    gl.glClearColor(BACKGROUND.r, BACKGROUND.g, BACKGROUND.b, 0);
    gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glEnable(GL_CULL_FACE);
    gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    const Batch* previous = nullptr;
    size_t waitingTriangles = 0;
    const std::vector<Batch> batches = MakeBatches(items, view.clipFromWorld, view.pixelsPerUnit);
    const auto firstTranslucent = std::ranges::find_if(batches, &Batch::translucent);
    for (const Batch& batch : batches) {
        if (batch.translucent) gl.glEnable(GL_BLEND);
        // Nothing lies beneath the ground, so the depth of the last opaque surface on it is never asked for.
        const bool isLastOpaque = firstTranslucent != batches.begin() && &batch == &*std::prev(firstTranslucent);
        const bool onGround = isLastOpaque && batch.top <= view.lighting.groundLevel;
        if (!previous || previous->material != batch.material || previous->cutOut != batch.cutOut ||
            batch.translucent) {
            UseMaterial(batch, view);
        }
        if (onGround) gl.glDepthMask(GL_FALSE);
        assets->Draw(batch);
        if (onGround) gl.glDepthMask(GL_TRUE);
        previous = &batch;
        waitingTriangles += batch.instances.size() * (batch.mesh->indices.size() / 3 + TRIANGLES_PER_INSTANCE);
        if (waitingTriangles > TRIANGLES_PER_FLUSH && softwareRendering) {
            gl.glFlush();
            waitingTriangles = 0;
        }
    }
    ResetState();
}

void Renderer::UseMaterial(const Batch& batch, const View& view) {
    const Material& material = *batch.material;
    QByteArrayList switches;
    if (material.relief) switches << "RELIEF";
    if (batch.cutOut) switches << "CUT_OUT";
    if (batch.translucent) switches << "TRANSLUCENT";
    if (shadows) switches << "FINE";

    // Uploading binds the texture, so it must not come between two of the program's own bindings.
    const Texture& picture = assets->Picture(material);
    const Texture* relief = material.relief ? &assets->Relief(material) : nullptr;
    Program& program = programs.Use("surface.vert", "surface.frag", switches).Set("picture", picture);
    if (relief) program.Set("relief", *relief);
    if (shadows) shadows->Describe(program);
    view.DescribeHeights(program);
    program.Set("clipFromWorld", view.clipFromWorld)
        .Set("eye", view.camera.position)
        .Set("towardsLamp", view.lighting.towardsLamp)
        .Set("color", glm::vec3(material.color))
        .Set("bareColor", material.bareColor)
        .Set("emission", material.emission)
        .Set("gloss", material.gloss)
        .Set("textureScale", material.textureScale);
}

void Renderer::Present() {
    ResetState();
    if (sceneForWindow) {
        const auto [view, keep] = *std::exchange(sceneForWindow, std::nullopt);
        DrawSceneIntoWindow(view, keep);
        GL().glBindVertexArray(0);
        return;
    }
    if (!frame) return;
    GL().glViewport(0, 0, frame->Size().x, frame->Size().y);
    programs.UseFilter("present.frag").Set("source", frame->Color()).FillViewport();
    GL().glBindVertexArray(0);
}

void Renderer::ReleaseMemory() {
    const bool held = assets || shadows || targets;
    frame = nullptr;
    sceneForWindow.reset();
    items = {};
    itemsRevision.reset();
    targets.reset();
    shadows.reset();
    assets.reset();
    if (held && llvmpipe) EmptySoftwareScenes();
}

void Renderer::EmptySoftwareScenes() {
    auto& gl = GL();
    GLint window = 0;
    gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &window);
    // The window may have left a scissor that would cut the slow scene short.
    ResetState();
    {
        const RenderTarget busy({16, 16});
        const RenderTarget blank({1, 1});
        // Scenes finish in the order in which they were started. So while a slow one runs, each that follows takes the
        // next scene that had finished, and so lets go of what that one held.
        float rounds = STALL_ROUNDS;
        for (int attempt = 0; attempt < 4; ++attempt, rounds *= 2) {
            busy.Bind();
            programs.UseFilter("stall.frag").Set("rounds", rounds).FillViewport();
            const GLsync stalled = gl.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
            gl.glFlush();
            int started = 0;
            while (started < SCENES_TO_EMPTY && gl.glClientWaitSync(stalled, 0, 0) == GL_TIMEOUT_EXPIRED) {
                blank.Bind();
                gl.glClear(GL_COLOR_BUFFER_BIT);
                gl.glFlush();
                ++started;
            }
            gl.glDeleteSync(stalled);
            // Without rasterising threads every scene is done before the next, and none keeps anything.
            if (started == SCENES_TO_EMPTY || started == 0) break;
        }
    }
    gl.glBindVertexArray(0);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, window);
}
