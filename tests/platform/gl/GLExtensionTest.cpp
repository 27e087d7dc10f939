/*
 * Checks that an extension function without an address can still be called, answering zero and
 * logging its name once, and that setAddress() makes later calls reach the real function.
 */
#include <GLES/gl.h>
#include <GLES/glext.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/gl/GLExtension.h"

namespace {

GLenum answerComplete(GLenum) { return GL_FRAMEBUFFER_COMPLETE_OES; }

TEST(GLExtension, AMissingFunctionDoesNothingAnswersZeroAndLogsOnce) {
  GLExtension<PFNGLCHECKFRAMEBUFFERSTATUSOESPROC> check("glCheckFramebufferStatusOES");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(check(GL_FRAMEBUFFER_OES), 0u);
  EXPECT_EQ(check(GL_FRAMEBUFFER_OES), 0u);
  const std::string log = ::testing::internal::GetCapturedStderr();
  // First and last position agree for one mention, but also for none, which the next line rules
  // out.
  EXPECT_EQ(log.find("glCheckFramebufferStatusOES"), log.rfind("glCheckFramebufferStatusOES"));
  EXPECT_NE(log.find("glCheckFramebufferStatusOES"), std::string::npos);

  check.setAddress(reinterpret_cast<void*>(&answerComplete));
  EXPECT_EQ(check(GL_FRAMEBUFFER_OES), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
}

}  // namespace
