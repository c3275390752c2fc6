/*
 * Draws RenderFrames with OpenGL ES 3: Draw picks and clears the target, runs DrawPass for each
 * camera, then DrawOverlay on top. A pass uploads its instances and loose geometry once, then
 * draws opaque batches, then blended items in list order. The Prepare methods turn meshes and
 * textures into GL objects when first drawn, cache them by address and version, and Purge drops
 * those whose owners are gone. All methods share one Impl, whose record of the current program
 * lets Use skip repeated uniform uploads, so code that changes the matrix must reset it.
 * Everything needs the GL context current on the calling thread.
 */
#include "platform/render/gles/GlesBackend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/render/gles/GlesLog.h"
#include "platform/render/gles/GlesProgram.h"

namespace engine {
namespace {

constexpr GLuint kInstanceAttrib = 3; // model columns 3..6, colour 7
// Reading GL errors waits for the GPU (in a browser, a round trip to its GPU process), so a
// release build reads them for the first frames only, where uploads and shaders go wrong, and
// every frame when STACKRUN_GL_CHECKS is set; a debug build always.
constexpr std::uint64_t kCheckedStartFrames = 3;
#ifdef NDEBUG
constexpr bool kCheckEveryFrame = false;
#else
constexpr bool kCheckEveryFrame = true;
#endif

static_assert(sizeof(DynamicVertex) == 24, "DynamicVertex is uploaded as is");
static_assert(offsetof(DynamicVertex, uv) == 12 && offsetof(DynamicVertex, color) == 20);

// One interleaved vertex of a mesh buffer. Prepare's attribute pointers take their offsets and
// stride from this struct, so a new field also needs a pointer there.
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

// GPU copy of one mesh. The map's key is a bare address that a later mesh may reuse, so the weak
// owner tells whether the entry still belongs to the mesh asked for, without keeping that mesh
// alive.
struct MeshEntry {
    std::weak_ptr<Mesh> owner;
    std::uint32_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    // Rounded down to whole triangles: 7 indices give 6.
    GLsizei indexCount = 0;
    // False for a mesh with no whole triangle or with an index out of range; such a mesh is
    // skipped without checking it again until its version changes.
    bool drawable = false;
};

// GPU copy of one texture, matched by owner and version as in MeshEntry. When valid is false, the
// white texture is bound in its place.
struct TextureEntry {
    std::weak_ptr<Texture> owner;
    std::uint32_t version = 0;
    GLuint id = 0;
    bool valid = false;
};

// Grows a buffer to hold `bytes` and fills it (orphaning the old storage).
void Upload(GLenum target, GLuint buffer, GLsizeiptr& capacity, const void* data, GLsizeiptr bytes) {
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        capacity = bytes + bytes / 2;
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(target, 0, bytes, data);
}

} // namespace

// A shader's program and the material properties its uniforms read (looked up on the drawing
// thread: property ids are not for other threads).
struct MeshProgram {
    GlesProgram program;
    // In the order of the shader definition's uniforms, so properties[u], program.uniforms[u] and
    // shader.uniforms[u] speak of the same uniform.
    std::vector<int> properties;
    bool resolved = false;
};

struct GlesBackend::Impl {
    // DrawBatch keeps references and Use keeps a pointer to programs in here; a deque leaves its
    // elements where they are when more are pushed at the end.
    std::deque<MeshProgram> meshPrograms; // by shader id; stays in place as shaders are added
    GlesProgram sprite;
    bool ready = false;

    // Refilled by each pass with all its instances; batches pick their part by byte offset.
    GLuint instanceVbo = 0;
    GLsizeiptr instanceCapacity = 0;
    // Shared by the passes' loose geometry and the overlay, each upload replacing the last one's
    // data.
    GLuint dynamicVao = 0, dynamicVbo = 0, dynamicIbo = 0;
    GLsizeiptr dynamicVertexCapacity = 0, dynamicIndexCapacity = 0;
    // A single white pixel, bound when a draw has no texture or a broken one.
    GLuint white = 0;

    bool offscreen = false;
    int targetWidth = 0, targetHeight = 0;
    GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
    int fboWidth = 0, fboHeight = 0;
    // Size of the last frame drawn, which ReadPixels reads back; 0 until the first Draw.
    int lastWidth = 0, lastHeight = 0;
    int placeX = 0, placeY = 0, windowWidth = 0, windowHeight = 0; // default target's letterbox

    std::unordered_map<const Mesh*, MeshEntry> meshes;
    std::unordered_map<const Texture*, TextureEntry> textures;
    std::vector<MeshVertex> scratch;
    RenderStats stats;
    std::uint64_t frames = 0;
    int glErrorsLogged = 0;
    bool checkEveryFrame = kCheckEveryFrame || std::getenv("STACKRUN_GL_CHECKS") != nullptr;
    // What Use last set up. Null makes the next Use upload everything again.
    const GlesProgram* current = nullptr;
    const CameraPass* currentPass = nullptr;

    Impl();
    ~Impl();
    void BuildNewPrograms();
    void EnsureTarget(int width, int height);
    MeshEntry* Prepare(const MeshPtr& mesh);
    GLuint Prepare(const TexturePtr& texture);
    void Use(const GlesProgram& program, const CameraPass* pass, const Matrix4x4& viewProjection);
    void DrawPass(const CameraPass& pass);
    void DrawBatch(const CameraPass& pass, const MeshBatch& batch);
    void DrawGeometry(const CameraPass& pass, const GeometryDraw& draw);
    void DrawOverlay(const RenderFrame& frame);
    void Purge();
};

// Programs come first because ready depends on them: without the sprite program and Unlit, the
// fallback for other shaders, Draw only clears. A different shader that fails to build does not
// stop the backend.
GlesBackend::Impl::Impl() {
    BuildNewPrograms();
    sprite = GlesProgram::Build("Sprite", gles_shaders::SpriteVertex, gles_shaders::SpriteFragment, "");
    ready = sprite.Valid() && meshPrograms[static_cast<std::size_t>(ShaderKind::Unlit)].program.Valid();
    if (sprite.Valid()) {
        glUseProgram(sprite.id);
        glUniform1i(sprite.texture, 0);
    }

    glGenBuffers(1, &instanceVbo);
    glGenVertexArrays(1, &dynamicVao);
    glGenBuffers(1, &dynamicVbo);
    glGenBuffers(1, &dynamicIbo);
    // The vertex array records the attribute layout and the index buffer binding made while it is
    // bound, so drawing later needs only this one bind. It is unbound at the end so that later
    // index buffer binds do not change it.
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex),
                          reinterpret_cast<const void*>(offsetof(DynamicVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so colour bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DynamicVertex),
                          reinterpret_cast<const void*>(offsetof(DynamicVertex, color)));
    glBindVertexArray(0);

    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const unsigned char pixel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // GL's default minifying filter expects mipmaps; with none uploaded the texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Needs the context that made the objects to be current. Entries that never got GL objects hold
// name 0, which the glDelete calls ignore.
GlesBackend::Impl::~Impl() {
    for (auto& [ptr, e] : meshes) {
        glDeleteVertexArrays(1, &e.vao);
        glDeleteBuffers(1, &e.vbo);
        glDeleteBuffers(1, &e.ibo);
    }
    for (auto& [ptr, e] : textures)
        glDeleteTextures(1, &e.id);
    for (MeshProgram& p : meshPrograms)
        p.program.Destroy();
    sprite.Destroy();
    glDeleteBuffers(1, &instanceVbo);
    glDeleteVertexArrays(1, &dynamicVao);
    glDeleteBuffers(1, &dynamicVbo);
    glDeleteBuffers(1, &dynamicIbo);
    glDeleteTextures(1, &white);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
    if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
}

// Shaders a game registers after the backend was made are built when it next draws.
void GlesBackend::Impl::BuildNewPrograms() {
    // Programs are stored at the index of their shader id. One that fails to build is pushed too,
    // or the ones after it would sit under the wrong id.
    for (std::size_t k = meshPrograms.size(); k < ShaderCount(); ++k) {
        GlesProgram p =
            GlesProgram::BuildMesh(ShaderDefinitionOf(ShaderId::FromIndex(static_cast<std::uint16_t>(k))));
        if (p.Valid()) {
            glUseProgram(p.id);
            glUniform1i(p.texture, 0);
        }
        meshPrograms.push_back({std::move(p), {}, false});
    }
    // The loop may have switched programs behind Use's back.
    current = nullptr;
}

// Binds the framebuffer to draw into. The offscreen one is made on first use and its storage is
// allocated again only when the size changes; otherwise this is a plain bind.
void GlesBackend::Impl::EnsureTarget(int width, int height) {
    if (!offscreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    if (fbo && fboWidth == width && fboHeight == height) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        return;
    }
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &colorBuffer);
        glGenRenderbuffers(1, &depthBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    // The depth storage is a packed depth and stencil format, so one renderbuffer serves both
    // attachments.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        GlesLog(LogLevel::Error, "Offscreen target " + std::to_string(width) + "x" + std::to_string(height) +
                                     " is incomplete; the frame is lost");
    fboWidth = width;
    fboHeight = height;
}

// Returns the mesh's GPU copy, uploading it if the mesh is new or its version changed, or null
// when there is nothing to draw. The vertex array is left unbound after an upload, so callers bind
// it afterwards. The caller must pass a mesh that is not null.
MeshEntry* GlesBackend::Impl::Prepare(const MeshPtr& mesh) {
    MeshEntry& e = meshes[mesh.get()];
    const bool sameOwner = !e.owner.expired() && e.owner.lock() == mesh;
    if (sameOwner && e.version == mesh->Version()) return e.drawable ? &e : nullptr;
    // Another mesh now lives at this address. The entry's GL objects are kept and refilled below.
    if (!sameOwner) {
        e.owner = mesh;
        e.version = 0;
    }
    // Stored before the checks, so a broken mesh is logged once per version and not at every draw.
    e.version = mesh->Version();
    e.drawable = false;

    const std::size_t n = mesh->vertices.size();
    if (mesh->indices.size() % 3 != 0)
        GlesLog(LogLevel::Warning, "Mesh '" + mesh->name + "' has " + std::to_string(mesh->indices.size()) +
                                       " indices, not a multiple of 3; the extra ones are ignored");
    for (std::uint32_t index : mesh->indices) {
        if (index >= n) {
            GlesLog(LogLevel::Error, "Mesh '" + mesh->name + "' refers to vertex " + std::to_string(index) +
                                         " of " + std::to_string(n) + "; it is not drawn until fixed");
            return nullptr;
        }
    }
    // Normals or texture coordinates count only when there is one per vertex; otherwise every
    // vertex gets an up normal or zero coordinates, which also keeps the loop below within the
    // arrays.
    const bool hasNormals = mesh->normals.size() == n;
    const bool hasUv = mesh->uv.size() == n;
    scratch.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = mesh->vertices[i];
        const Vector3 nm = hasNormals ? mesh->normals[i] : Vector3::Up();
        const Vector2 uv = hasUv ? mesh->uv[i] : Vector2::Zero();
        scratch[i] = {{p.x, p.y, p.z}, {nm.x, nm.y, nm.z}, {uv.x, uv.y}};
    }
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
        // Four model columns and the colour advance once per instance, not per vertex. Their
        // pointers are not set here, because each batch starts at its own offset; DrawBatch sets
        // them.
        for (GLuint k = 0; k < 5; ++k) {
            glEnableVertexAttribArray(kInstanceAttrib + k);
            glVertexAttribDivisor(kInstanceAttrib + k, 1);
        }
    } else {
        // The index buffer binding comes back with the vertex array, but the array buffer binding
        // is not part of it and must be made again for the upload below.
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(MeshVertex)), scratch.data(),
                 GL_STATIC_DRAW);
    e.indexCount = static_cast<GLsizei>(mesh->indices.size() - mesh->indices.size() % 3);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    e.drawable = e.indexCount > 0;
    return e.drawable ? &e : nullptr;
}

// Always returns a texture that can be bound. An upload binds it to the active texture unit, so
// callers select unit 0 before calling.
GLuint GlesBackend::Impl::Prepare(const TexturePtr& texture) {
    if (!texture) return white;
    TextureEntry& e = textures[texture.get()];
    const bool sameOwner = !e.owner.expired() && e.owner.lock() == texture;
    if (sameOwner && e.version == texture->Version()) return e.valid ? e.id : white;
    e.owner = texture;
    e.version = texture->Version();
    const int w = texture->Width(), h = texture->Height();
    const auto& pixels = texture->GetPixels32();
    // The count must match exactly, since glTexImage2D reads w * h pixels from the array whatever
    // its size: a 4x4 texture needs 16.
    e.valid = w > 0 && h > 0 && pixels.size() == static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (!e.valid) {
        GlesLog(LogLevel::Error, "Texture '" + texture->name + "' (" + std::to_string(w) + "x" +
                                     std::to_string(h) + ") has " + std::to_string(pixels.size()) +
                                     " pixels; drawn plain white");
        return white;
    }
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Neither choice uses mipmaps, as only level 0 is uploaded.
    const GLint filter = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture->wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return e.id;
}

// Makes a program current and sets its camera, light and fog uniforms. The sprite program is used
// with a null pass and gets only the matrix.
void GlesBackend::Impl::Use(const GlesProgram& program, const CameraPass* pass,
                            const Matrix4x4& viewProjection) {
    // The matrix is not compared. Sprites of two cameras both come with a null pass, so the second
    // would keep the first one's matrix if DrawPass and DrawOverlay did not clear current before
    // they start.
    if (current == &program && currentPass == pass) return;
    current = &program;
    currentPass = pass;
    glUseProgram(program.id);
    glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, viewProjection.m);
    if (!pass) return;
    const LightData& l = pass->light;
    glUniform3f(program.lightDir, l.direction.x, l.direction.y, l.direction.z);
    glUniform3f(program.lightColor, l.color.r, l.color.g, l.color.b);
    glUniform3f(program.ambient, l.ambient.r, l.ambient.g, l.ambient.b);
    glUniform3f(program.cameraPos, pass->cameraPosition.x, pass->cameraPosition.y, pass->cameraPosition.z);
    const FogData& f = pass->fog;
    glUniform4f(program.fogColor, f.color.r, f.color.g, f.color.b, f.color.a);
    glUniform3f(program.fog, f.start, f.end, f.enabled ? 1.0f : 0.0f);
}

void GlesBackend::Impl::DrawBatch(const CameraPass& pass, const MeshBatch& batch) {
    if (!batch.mesh || batch.instanceCount == 0) return;
    MeshEntry* mesh = Prepare(batch.mesh);
    if (!mesh) return;
    std::size_t index = batch.shader.Index();
    // Ids without a working program are drawn with Unlit. The definition is then looked up by the
    // replaced index, so that its uniforms match the program really used.
    if (index >= meshPrograms.size() || !meshPrograms[index].program.Valid())
        index = static_cast<std::size_t>(ShaderKind::Unlit);
    MeshProgram& entry = meshPrograms[index];
    const ShaderDefinition& shader =
        ShaderDefinitionOf(ShaderId::FromIndex(static_cast<std::uint16_t>(index)));
    if (!entry.resolved) {
        for (const ShaderUniform& u : shader.uniforms)
            entry.properties.push_back(Material::PropertyToID(u.property));
        entry.resolved = true;
    }
    const GlesProgram& program = entry.program;
    Use(program, &pass, pass.viewProjection);
    if (batch.material) {
        const Material& m = *batch.material;
        for (std::size_t u = 0; u < program.uniforms.size(); ++u) {
            const GLint location = program.uniforms[u];
            // GL gives -1 for a uniform the linked program does not have, for example one the
            // shader never reads.
            if (location < 0) continue;
            const int property = entry.properties[u];
            // A property the material does not set takes the shader's own default.
            const Vector4 v = m.HasProperty(property) ? m.GetVector(property) : shader.uniforms[u].fallback;
            if (shader.uniforms[u].type == UniformType::Float)
                glUniform1f(location, v.x);
            else
                glUniform4f(location, v.x, v.y, v.z, v.w);
        }
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, Prepare(batch.texture));
    glBindVertexArray(mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const std::size_t base = static_cast<std::size_t>(batch.firstInstance) * sizeof(InstanceData);
    // This draw call has no first instance argument, so the pointers are moved to the batch's
    // first instance instead. Each attribute is 16 bytes: the colour, k = 4, lies 64 bytes into
    // the instance.
    for (GLuint k = 0; k < 5; ++k)
        glVertexAttribPointer(kInstanceAttrib + k, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(base + std::size_t{k} * 16));
    glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instanceCount));
    ++stats.drawCalls;
    ++stats.batches;
    stats.instances += batch.instanceCount;
    // Ten instances of a mesh with 36 indices count as 120 triangles.
    stats.triangles += batch.instanceCount * static_cast<std::uint32_t>(mesh->indexCount / 3);
}

// Draws a range of the indices DrawPass has already uploaded from pass.vertices and pass.indices.
// The offset is in bytes: firstIndex 6 starts at byte 24.
void GlesBackend::Impl::DrawGeometry(const CameraPass& pass, const GeometryDraw& draw) {
    Use(sprite, nullptr, pass.viewProjection);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, Prepare(draw.texture));
    glBindVertexArray(dynamicVao);
    glDrawElements(
        GL_TRIANGLES, static_cast<GLsizei>(draw.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::size_t>(draw.firstIndex) * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    stats.triangles += draw.indexCount / 3;
}

// Draws one camera over what earlier ones left, clearing first as its flags say; with neither
// flag, colour and depth both stay. The clears rely on depth writes being on, which Draw sets and
// the transparent part below restores.
void GlesBackend::Impl::DrawPass(const CameraPass& pass) {
    if (pass.clearFlags == CameraClearFlags::SolidColor) {
        glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    current = nullptr;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // clockwise fronts in the left-handed world
    glDisable(GL_BLEND);

    Upload(GL_ARRAY_BUFFER, instanceVbo, instanceCapacity, pass.instances.data(),
           static_cast<GLsizeiptr>(pass.instances.size() * sizeof(InstanceData)));
    if (!pass.geometry.empty()) {
        // Binding the index buffer while a mesh's vertex array is bound would replace that mesh's
        // own indices.
        glBindVertexArray(0);
        Upload(GL_ARRAY_BUFFER, dynamicVbo, dynamicVertexCapacity, pass.vertices.data(),
               static_cast<GLsizeiptr>(pass.vertices.size() * sizeof(DynamicVertex)));
        Upload(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo, dynamicIndexCapacity, pass.indices.data(),
               static_cast<GLsizeiptr>(pass.indices.size() * sizeof(std::uint32_t)));
    }
    for (std::uint32_t index : pass.opaque)
        DrawBatch(pass, pass.batches[index]);

    if (!pass.transparent.empty()) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
        // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent items are tested against the opaque depth but do not write their own, so
        // they cannot hide one another; their order in the list decides the blend.
        glDepthMask(GL_FALSE);
        for (const TransparentItem& item : pass.transparent) {
            if (item.kind == TransparentItem::Kind::Batch) {
                // Set for each batch, since a geometry item before it may have turned culling off.
                glEnable(GL_CULL_FACE);
                DrawBatch(pass, pass.batches[item.index]);
            } else {
                glDisable(GL_CULL_FACE); // ribbons and labels are seen from both sides
                DrawGeometry(pass, pass.geometry[item.index]);
            }
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

// Draws the overlay last with no depth test, so it covers the scene and later draws cover earlier
// ones.
void GlesBackend::Impl::DrawOverlay(const RenderFrame& frame) {
    const OverlayList& o = frame.overlay;
    if (o.draws.empty() || !sprite.Valid()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
    Upload(GL_ARRAY_BUFFER, dynamicVbo, dynamicVertexCapacity, o.vertices.data(),
           static_cast<GLsizeiptr>(o.vertices.size() * sizeof(DynamicVertex)));
    Upload(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo, dynamicIndexCapacity, o.indices.data(),
           static_cast<GLsizeiptr>(o.indices.size() * sizeof(std::uint32_t)));
    // Overlay coordinates run from 0 to the frame's size with y up. The viewport has the target's
    // size, so an offscreen target of another size stretches the overlay to fit.
    const Matrix4x4 ortho =
        Matrix4x4::Ortho(0, static_cast<float>(frame.width), 0, static_cast<float>(frame.height), -1, 1);
    current = nullptr;
    Use(sprite, nullptr, ortho);
    glBindVertexArray(dynamicVao);
    glActiveTexture(GL_TEXTURE0);
    for (const GeometryDraw& d : o.draws) {
        glBindTexture(GL_TEXTURE_2D, Prepare(d.texture));
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(d.firstIndex) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += d.indexCount / 3;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Runs every 300 frames, so a dead entry may linger a while; if its address is reused before then,
// Prepare takes over its GL objects.
void GlesBackend::Impl::Purge() {
    // GPU copies of meshes and textures nobody holds any more.
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

GlesBackend::GlesBackend()
    : _impl(std::make_unique<Impl>()) {}
GlesBackend::~GlesBackend() = default;

bool GlesBackend::IsReady() const {
    return _impl->ready;
}

// Takes effect at the next Draw, which makes the framebuffer and raises sizes below 1 to 1.
void GlesBackend::UseOffscreenTarget(int width, int height) {
    _impl->offscreen = true;
    _impl->targetWidth = width;
    _impl->targetHeight = height;
}

void GlesBackend::UseDefaultTarget() {
    _impl->offscreen = false;
}

// Offsets are clamped to 0 or more. With both at 0 the frame is not treated as boxed and no bars
// are cleared.
void GlesBackend::SetDefaultTargetPlacement(int x, int y, int windowWidth, int windowHeight) {
    _impl->placeX = std::max(0, x);
    _impl->placeY = std::max(0, y);
    _impl->windowWidth = windowWidth;
    _impl->windowHeight = windowHeight;
}

void GlesBackend::Draw(const RenderFrame& frame) {
    Impl& d = *_impl;
    d.stats = {};
    const int w = d.offscreen ? std::max(1, d.targetWidth) : frame.width;
    const int h = d.offscreen ? std::max(1, d.targetHeight) : frame.height;
    d.EnsureTarget(w, h);
    const bool boxed = !d.offscreen && (d.placeX > 0 || d.placeY > 0);
    // Scissoring also limits glClear, so a box left from the last frame would keep the bars from
    // being cleared.
    glDisable(GL_SCISSOR_TEST);
    if (boxed) {
        // The bars beside the frame, then every clear and draw kept inside it.
        glViewport(0, 0, d.windowWidth, d.windowHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(d.placeX, d.placeY, w, h);
        glEnable(GL_SCISSOR_TEST);
    }
    glViewport(boxed ? d.placeX : 0, boxed ? d.placeY : 0, w, h);
    // glClear leaves the depth buffer alone while depth writes are off.
    glDepthMask(GL_TRUE);
    glClearColor(frame.backgroundColor.r, frame.backgroundColor.g, frame.backgroundColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    d.lastWidth = w;
    d.lastHeight = h;
    if (d.ready) {
        d.BuildNewPrograms();
        for (std::size_t i = 0; i < frame.CameraCount(); ++i)
            d.DrawPass(frame.cameras[i]);
        d.DrawOverlay(frame);
    }
    if (d.checkEveryFrame || d.frames < kCheckedStartFrames) {
        // glGetError hands out one recorded error at a time, so it is read until none is left.
        // Logging stops after 8 over the backend's life, so a repeated error does not flood the
        // log.
        for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError()) {
            if (d.glErrorsLogged < 8) {
                ++d.glErrorsLogged;
                GlesLog(LogLevel::Error, "OpenGL ES error " + std::to_string(err) + " while drawing a frame");
            }
        }
    }
    if (++d.frames % 300 == 0) d.Purge();
}

RenderStats GlesBackend::LastStats() const {
    return _impl->stats;
}

void GlesBackend::Finish() {
    glFinish();
}

// Reads back the last drawn frame, waiting for the GPU to finish it; an empty texture before the
// first Draw.
std::shared_ptr<Texture> GlesBackend::ReadPixels() const {
    const Impl& d = *_impl;
    auto texture = std::make_shared<Texture>();
    if (d.lastWidth <= 0 || d.lastHeight <= 0) return texture;
    std::vector<Color32> pixels(static_cast<std::size_t>(d.lastWidth) *
                                static_cast<std::size_t>(d.lastHeight));
    glBindFramebuffer(GL_FRAMEBUFFER, d.offscreen ? d.fbo : 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL reads the bottom row first, as textures store them.
    glReadPixels(0, 0, d.lastWidth, d.lastHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    texture->SetPixels32(d.lastWidth, d.lastHeight, std::move(pixels));
    return texture;
}

} // namespace engine
