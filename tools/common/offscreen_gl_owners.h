// The owners of the GL objects only the tools make: framebuffers, textures and fences.
#pragma once

#include "gl/gl_extensions.h"
#include "gl_owner.h"

namespace tovira::tools {

struct DeleteFramebuffer {
    void operator()(GLuint id) const { glDeleteFramebuffers(1, &id); }
};
struct DeleteTexture {
    void operator()(GLuint id) const { glDeleteTextures(1, &id); }
};
struct DeleteSync {
    void operator()(GLsync sync) const { glDeleteSync(sync); }
};

using Framebuffer = GlObject<DeleteFramebuffer>;
using Texture = GlObject<DeleteTexture>;
using Fence = GlObject<DeleteSync, GLsync>;

} // namespace tovira::tools
