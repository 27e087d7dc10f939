/*
 * Checks a GL back end that works without a window: it models matrix stacks, enable flags, object
 * names and framebuffers, answers queries from that model and counts calls. The fixture makes a
 * recorder the current back end, so the tests call gl() and then ask either gl() or the recorder
 * what happened. The last test covers the scoping itself, with one back end installed inside
 * another.
 */
#include <gtest/gtest.h>

#include "platform/gl/GLRecorder.h"
#include "platform/gl/ScopedGL.h"

namespace {

class GLRecorderTest : public ::testing::Test {
 protected:
  GLRecorder recorder;
  // Declared after recorder on purpose: members are built in order and destroyed in reverse, so
  // the recorder outlives its time as the current back end.
  ScopedGL scoped{recorder};
};

TEST_F(GLRecorderTest, MatrixStacksTrackDepthPerModeAndRefuseWhatESCannotDo) {
  gl().pushMatrix();
  gl().matrixMode(GL_PROJECTION);
  gl().pushMatrix();
  EXPECT_EQ(recorder.matrixDepth(GL_MODELVIEW), 2);
  EXPECT_EQ(recorder.matrixDepth(GL_PROJECTION), 2);

  gl().pushMatrix();  // ES promises only two projection matrices
  EXPECT_EQ(gl().getError(), static_cast<GLenum>(GL_STACK_OVERFLOW));
  // The refused push must have left the depth at 2: this pop brings it to 1, and the next one
  // underflows.
  gl().popMatrix();
  gl().popMatrix();
  EXPECT_EQ(gl().getError(), static_cast<GLenum>(GL_STACK_UNDERFLOW));
  EXPECT_EQ(gl().getError(), static_cast<GLenum>(GL_NO_ERROR)) << "reading clears the error";

  GLint depth = 0;
  gl().getIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 2) << "the modelview push is still open";
  GLint mode = 0;
  // The modelview depth was answered while the projection was current, so each stack is counted on
  // its own.
  gl().getIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_PROJECTION);
}

TEST_F(GLRecorderTest, QueriesAnswerFromTheModel) {
  gl().enable(GL_BLEND);
  gl().enableClientState(GL_VERTEX_ARRAY);
  gl().disable(GL_DITHER);
  gl().color4ub(255, 0, 51, 255);
  EXPECT_TRUE(gl().isEnabled(GL_BLEND));
  EXPECT_TRUE(gl().isEnabled(GL_VERTEX_ARRAY));
  EXPECT_FALSE(gl().isEnabled(GL_DITHER));
  EXPECT_FALSE(gl().isEnabled(GL_TEXTURE_2D));
  GLfloat color[4] = {};
  gl().getFloatv(GL_CURRENT_COLOR, color);
  // Bytes are scaled to fractions of one: 51 / 255 = 0.2.
  EXPECT_FLOAT_EQ(color[2], 0.2f);

  GLuint textures[2] = {};
  gl().genTextures(2, textures);
  GLuint framebuffer = 0;
  gl().genFramebuffersOES(1, &framebuffer);
  EXPECT_EQ(textures[0], 1u);
  EXPECT_EQ(textures[1], 2u);
  EXPECT_EQ(framebuffer, 1u) << "each kind of name counts from 1";

  gl().bindTexture(GL_TEXTURE_2D, textures[1]);
  gl().deleteTextures(1, &textures[1]);
  EXPECT_EQ(recorder.boundTexture(), 0u) << "deleting a bound texture unbinds it";
  EXPECT_EQ(recorder.liveNames(GLRecorder::Names::Texture).size(), 1u);
}

TEST_F(GLRecorderTest, RenderbufferStorageSizesTheFramebuffer) {
  GLuint framebuffer = 0;
  GLuint renderbuffer = 0;
  gl().genFramebuffersOES(1, &framebuffer);
  gl().genRenderbuffersOES(1, &renderbuffer);
  gl().bindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
  // Nothing is attached yet, so the framebuffer cannot be complete.
  EXPECT_NE(gl().checkFramebufferStatusOES(GL_FRAMEBUFFER_OES),
            static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
  gl().bindRenderbufferOES(GL_RENDERBUFFER_OES, renderbuffer);
  // Storage goes to the bound renderbuffer, so the bind above has to come first.
  gl().renderbufferStorageOES(GL_RENDERBUFFER_OES, GL_RGB565_OES, 640, 1136);
  gl().framebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                  renderbuffer);
  EXPECT_EQ(gl().checkFramebufferStatusOES(GL_FRAMEBUFFER_OES),
            static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
  GLint width = 0;
  GLint height = 0;
  gl().getRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_WIDTH_OES, &width);
  gl().getRenderbufferParameterivOES(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_HEIGHT_OES, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 1136);
}

TEST_F(GLRecorderTest, CountsCallsByNameUntilReset) {
  gl().drawArrays(GL_TRIANGLES, 0, 3);
  gl().drawArrays(GL_TRIANGLES, 0, 3);
  gl().drawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, nullptr);
  gl().drawTexfOES(0, 0, 0, 1, 1);
  EXPECT_EQ(recorder.count("drawArrays"), 2);
  // Two drawArrays, one drawElements and one drawTexfOES: every kind of draw counts.
  EXPECT_EQ(recorder.drawCalls(), 4);
  EXPECT_EQ(recorder.count("clear"), 0);

  gl().enable(GL_BLEND);
  recorder.reset();
  EXPECT_EQ(recorder.drawCalls(), 0);
  EXPECT_FALSE(gl().isEnabled(GL_BLEND));
  EXPECT_TRUE(gl().isEnabled(GL_DITHER)) << "back to a fresh context's state";
}

TEST(ScopedGL, RestoresThePreviousBackEnd) {
  GLRecorder outer;
  GLRecorder inner;
  ScopedGL a(outer);
  {
    ScopedGL b(inner);
    EXPECT_EQ(&gl(), &inner);
  }
  EXPECT_EQ(&gl(), &outer);
}

}  // namespace
