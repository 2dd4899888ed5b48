#include "engine/render/scaled_target.h"

#include <string>

#include "engine/render/gl.h"
#include "engine/render/shader_program.h"

namespace fg {

ScaledTarget::~ScaledTarget() {
    Free();
}

void ScaledTarget::Free() {
    glDeleteRenderbuffers(1, &mColor);
    glDeleteRenderbuffers(1, &mDepth);
    glDeleteFramebuffers(1, &mFramebuffer);
    mColor = mDepth = mFramebuffer = 0;
    mWidth = mHeight = 0;
}

void ScaledTarget::Begin(int width, int height) {
    if (width != mWidth || height != mHeight) {
        Free();
        glGenFramebuffers(1, &mFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
        glGenRenderbuffers(1, &mColor);
        glBindRenderbuffer(GL_RENDERBUFFER, mColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mColor);
        glGenRenderbuffers(1, &mDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Free();
            throw RenderError("the scaled view's framebuffer of " + std::to_string(width) + " x " +
                              std::to_string(height) + " pixels is incomplete");
        }
        mWidth = width;
        mHeight = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glViewport(0, 0, width, height);
}

void ScaledTarget::End(int x, int y, int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, mWidth, mHeight, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace fg
