#include "view3d/view_renderer.h"

#include <QOpenGLContext>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace veltrin {

namespace {

// Spheres: a triangle around each sphere's outline; each fragment meets the sphere along the
// ray through its pixel, or is dropped. "grow" and "ring" draw the outline: a larger sphere less
// the sphere itself. The rays come from the pixel's place (unproject: the view plane at distance
// 1 from the pixel's window position, x and y scale then offset), which leaves each triangle
// only the sphere and its colour to carry, both constant over it.
const char* kSphereVertex = R"(
layout(location = 0) in vec2 corner;
layout(location = 1) in vec4 sphere;
layout(location = 2) in vec4 colour;
uniform mat4 view;
uniform mat4 projection;
uniform bool perspective;
uniform float grow;
flat out vec4 vSphere;
flat out vec3 vColour;
void main() {
  vec3 c = (view * vec4(sphere.xyz, 1.0)).xyz;
  float r = sphere.w * grow;
  float k = 1.0;
  if (perspective) {
    // The cone from the eye that touches the sphere meets the plane through its centre in an
    // ellipse; its far end lies r / cos(a + b) from the centre, for a the cone's half angle and
    // b its axis's angle to the view direction.
    float d = length(c);
    float cosA = sqrt(max(d * d - r * r, 0.0)) / d, sinA = r / d;
    float cosB = max(-c.z, 0.0) / d, sinB = sqrt(max(1.0 - cosB * cosB, 0.0));
    k = 1.0 / max(cosA * cosB - sinA * sinB, 1.0 / 64.0);
  }
  vSphere = vec4(c, r);
  vColour = colour.rgb;
  gl_Position = projection * vec4(c + vec3(corner * r * k * 1.02, 0.0), 1.0);
}
)";

const char* kSphereFragment = R"(
flat in vec4 vSphere;
flat in vec3 vColour;
uniform mat4 projection;
uniform bool perspective;
uniform vec4 unproject;
uniform float ring;
uniform vec3 highlight;
out vec4 fragColour;
float meet(vec3 o, vec3 d, float r) {
  vec3 oc = o - vSphere.xyz;
  float b = dot(oc, d);
  float disc = b * b - (dot(oc, oc) - r * r);
  return disc < 0.0 ? -1.0 : -b - sqrt(disc);
}
void main() {
  vec2 p = gl_FragCoord.xy * unproject.xy + unproject.zw;
  vec3 o = perspective ? vec3(0.0) : vec3(p, 0.0);
  vec3 d = perspective ? normalize(vec3(p, -1.0)) : vec3(0.0, 0.0, -1.0);
  float t = meet(o, d, vSphere.w);
  if (t < 0.0) discard;
  if (ring > 0.0) {
    if (meet(o, d, vSphere.w * ring) >= 0.0) discard;
    fragColour = vec4(highlight, 1.0);
    return;
  }
  vec3 hit = o + t * d;
  vec3 n = (hit - vSphere.xyz) / vSphere.w;
  vec4 clip = projection * vec4(hit, 1.0);
  gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);
  float lit = max(dot(n, -d), 0.0);
  fragColour = vec4(vColour * (0.3 + 0.7 * lit), 1.0);
}
)";

// Boxes: each instance's eight corners; the index buffer's triangles (or, for the outline, its
// edges) name the corners, so each corner is transformed once. Each face is shaded flat from
// the slopes of its position.
const char* kBoxVertex = R"(
layout(location = 1) in vec3 c0;
layout(location = 2) in vec3 c1;
layout(location = 3) in vec3 c2;
layout(location = 4) in vec3 c3;
layout(location = 5) in vec3 c4;
layout(location = 6) in vec3 c5;
layout(location = 7) in vec3 c6;
layout(location = 8) in vec3 c7;
layout(location = 9) in vec4 colour;
uniform mat4 view;
uniform mat4 projection;
flat out vec3 vColour;
out vec3 vPosition;
void main() {
  vec3 corners[8] = vec3[8](c0, c1, c2, c3, c4, c5, c6, c7);
  vec4 p = view * vec4(corners[gl_VertexID], 1.0);
  vPosition = p.xyz;
  vColour = colour.rgb;
  gl_Position = projection * p;
}
)";

const char* kBoxFragment = R"(
flat in vec3 vColour;
in vec3 vPosition;
uniform bool perspective;
uniform bool edges;
uniform vec3 highlight;
out vec4 fragColour;
void main() {
  if (edges) {
    fragColour = vec4(highlight, 1.0);
    return;
  }
  vec3 n = normalize(cross(dFdx(vPosition), dFdy(vPosition)));
  vec3 toEye = perspective ? -normalize(vPosition) : vec3(0.0, 0.0, 1.0);
  float lit = abs(dot(n, toEye));
  fragColour = vec4(vColour * (0.3 + 0.7 * lit), 1.0);
}
)";

// The twelve edges of a box, for corners in the order MeshSolids keeps them.
const GLubyte kBoxEdges[24] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};

}  // namespace

QSurfaceFormat ViewSurfaceFormat() {
  QSurfaceFormat f;
  if (QOpenGLContext::openGLModuleType() == QOpenGLContext::LibGL) {
    f.setVersion(3, 3);
    f.setProfile(QSurfaceFormat::CoreProfile);
  } else {
    f.setVersion(3, 0);
  }
  f.setDepthBufferSize(24);
  return f;
}

namespace {

constexpr size_t kSphereStride = 4 * sizeof(float) + 4;  // centre, radius; colour
constexpr size_t kBoxStride = 24 * sizeof(float) + 4;    // eight corners; colour

void PutColour(std::vector<unsigned char>& out, size_t at, Rgb c) {
  out[at] = c.r;
  out[at + 1] = c.g;
  out[at + 2] = c.b;
  out[at + 3] = 255;
}

}  // namespace

unsigned ViewRenderer::Program(const char* vertex, const char* fragment, std::string& problem) {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  const std::string head = context->isOpenGLES() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                                 : "#version 330 core\n";
  auto compile = [&](GLenum type, const std::string& text) -> GLuint {
    GLuint shader = glCreateShader(type);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
      if (problem.empty()) problem = std::string("a shader of the view does not compile: ") + log;
    }
    return shader;
  };
  const GLuint v = compile(GL_VERTEX_SHADER, head + vertex);
  const GLuint f = compile(GL_FRAGMENT_SHADER, head + fragment);
  const GLuint program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok && problem.empty()) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
    problem = std::string("the view's shaders do not link: ") + log;
  }
  return program;
}

std::string ViewRenderer::Initialize() {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  if (!context) return "no OpenGL context";
  const QSurfaceFormat f = context->format();
  const int version = f.majorVersion() * 10 + f.minorVersion();
  if (context->isOpenGLES() ? version < 30 : version < 33) {
    return "the OpenGL context is version " + std::to_string(f.majorVersion()) + "." + std::to_string(f.minorVersion()) +
           (context->isOpenGLES() ? " ES" : "") + ", and the view needs OpenGL 3.3 or OpenGL ES 3.0";
  }
  initializeOpenGLFunctions();
  std::string problem;
  sphereProgram_ = Program(kSphereVertex, kSphereFragment, problem);
  boxProgram_ = Program(kBoxVertex, kBoxFragment, problem);
  if (!problem.empty()) {
    Release();
    return problem;
  }
  // An equilateral triangle whose inner circle has radius 1.
  const float s3 = std::sqrt(3.0f);
  const float quad[6] = {0, 2, -s3, -1, s3, -1};
  glGenBuffers(1, &quadBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  GLuint buffers[6];
  glGenBuffers(6, buffers);
  sphereBuffer_ = buffers[0];
  boxBuffer_ = buffers[1];
  outlineSphereBuffer_ = buffers[2];
  outlineBoxBuffer_ = buffers[3];
  boxTriangleBuffer_ = buffers[4];
  boxEdgeBuffer_ = buffers[5];
  GLuint vaos[4];
  glGenVertexArrays(4, vaos);
  sphereVao_ = vaos[0];
  boxVao_ = vaos[1];
  outlineSphereVao_ = vaos[2];
  outlineBoxVao_ = vaos[3];
  Instances(sphereVao_, sphereBuffer_, true);
  Instances(outlineSphereVao_, outlineSphereBuffer_, true);
  Instances(boxVao_, boxBuffer_, false);
  Instances(outlineBoxVao_, outlineBoxBuffer_, false);
  // The element buffers belong to the vertex arrays.
  glBindVertexArray(boxVao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, boxTriangleBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kBoxTriangles, kBoxTriangles, GL_STATIC_DRAW);
  glBindVertexArray(outlineBoxVao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, boxEdgeBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kBoxEdges, kBoxEdges, GL_STATIC_DRAW);
  glBindVertexArray(0);
  ready_ = true;
  return {};
}

void ViewRenderer::Instances(unsigned vao, unsigned buffer, bool sphere) {
  glBindVertexArray(vao);
  if (sphere) {
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kSphereStride, nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kSphereStride,
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
  } else {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint k = 0; k < 8; ++k) {
      glEnableVertexAttribArray(1 + k);
      glVertexAttribPointer(1 + k, 3, GL_FLOAT, GL_FALSE, kBoxStride,
                            reinterpret_cast<const void*>(3 * k * sizeof(float)));
      glVertexAttribDivisor(1 + k, 1);
    }
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_UNSIGNED_BYTE, GL_TRUE, kBoxStride, reinterpret_cast<const void*>(24 * sizeof(float)));
    glVertexAttribDivisor(9, 1);
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ViewRenderer::Upload(const MeshSolids& solids) {
  if (!ready_) return;
  std::vector<unsigned char> spheres(solids.Spheres() * kSphereStride), boxes(solids.Boxes() * kBoxStride);
  size_t s = 0, b = 0;
  solids.ForEach([&](const SolidView& v) {
    if (v.sphere) {
      std::memcpy(&spheres[s], v.v, 4 * sizeof(float));
      PutColour(spheres, s + 4 * sizeof(float), v.colour);
      s += kSphereStride;
    } else {
      std::memcpy(&boxes[b], v.v, 24 * sizeof(float));
      PutColour(boxes, b + 24 * sizeof(float), v.colour);
      b += kBoxStride;
    }
  });
  spheres_ = s / kSphereStride;
  boxes_ = b / kBoxStride;
  glBindBuffer(GL_ARRAY_BUFFER, sphereBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spheres.size()), spheres.empty() ? nullptr : spheres.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, boxBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(boxes.size()), boxes.empty() ? nullptr : boxes.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  bounds_ = SolidBounds(solids);
  outlined_ = -1;
  outlineFound_ = false;
}

void ViewRenderer::Draw(const Camera3& camera, int width, int height, Rgb background, long outlined,
                        const MeshSolids& solids) {
  glViewport(0, 0, width, height);
  glClearColor(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, 1.0f);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!ready_ || width < 1 || height < 1) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);

  const std::array<double, 2> depth = DepthRange(camera, bounds_);
  const std::array<float, 16> view = ViewMatrix(camera);
  const std::array<float, 16> projection =
      ProjectionMatrix(camera, static_cast<double>(width) / height, depth[0], depth[1]);
  const float highlight[3] = {1.0f, 1.0f, 0.0f};
  auto common = [&](GLuint program) {
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "view"), 1, GL_FALSE, view.data());
    glUniformMatrix4fv(glGetUniformLocation(program, "projection"), 1, GL_FALSE, projection.data());
    glUniform1i(glGetUniformLocation(program, "perspective"), camera.perspective ? 1 : 0);
    glUniform3fv(glGetUniformLocation(program, "highlight"), 1, highlight);
  };

  // The view plane at distance 1 from the window position of a pixel.
  const float unproject[4] = {2.0f / (width * projection[0]), 2.0f / (height * projection[5]), -1.0f / projection[0],
                              -1.0f / projection[5]};
  auto sphereCommon = [&] {
    common(sphereProgram_);
    glUniform4fv(glGetUniformLocation(sphereProgram_, "unproject"), 1, unproject);
  };
  sphereCommon();
  glUniform1f(glGetUniformLocation(sphereProgram_, "grow"), 1.0f);
  glUniform1f(glGetUniformLocation(sphereProgram_, "ring"), 0.0f);
  if (spheres_ > 0) {
    glBindVertexArray(sphereVao_);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 3, static_cast<GLsizei>(spheres_));
  }
  common(boxProgram_);
  glUniform1i(glGetUniformLocation(boxProgram_, "edges"), 0);
  if (boxes_ > 0) {
    // The store winds every box outward, so the faces turned away need not be drawn.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glBindVertexArray(boxVao_);
    glDrawElementsInstanced(GL_TRIANGLES, 36, GL_UNSIGNED_BYTE, nullptr, static_cast<GLsizei>(boxes_));
    glDisable(GL_CULL_FACE);
  }

  // The picked solid: a ring around a sphere, the edges of a box, over everything.
  if (outlined != outlined_) {
    outlined_ = outlined;
    outlineFound_ = false;
    long at = 0;
    solids.ForEach([&](const SolidView& v) {
      if (at++ != outlined) return;
      outlineFound_ = true;
      outlinedSphere_ = v.sphere;
      std::vector<unsigned char> one(v.sphere ? kSphereStride : kBoxStride);
      std::memcpy(one.data(), v.v, (v.sphere ? 4 : 24) * sizeof(float));
      PutColour(one, (v.sphere ? 4 : 24) * sizeof(float), v.colour);
      glBindBuffer(GL_ARRAY_BUFFER, v.sphere ? outlineSphereBuffer_ : outlineBoxBuffer_);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(one.size()), one.data(), GL_DYNAMIC_DRAW);
      glBindBuffer(GL_ARRAY_BUFFER, 0);
    });
  }
  if (outlined >= 0 && outlineFound_) {
    glDisable(GL_DEPTH_TEST);
    if (outlinedSphere_) {
      sphereCommon();
      glUniform1f(glGetUniformLocation(sphereProgram_, "grow"), 1.12f);
      glUniform1f(glGetUniformLocation(sphereProgram_, "ring"), 1.0f / 1.12f);
      glBindVertexArray(outlineSphereVao_);
      glDrawArraysInstanced(GL_TRIANGLES, 0, 3, 1);
    } else {
      common(boxProgram_);
      glUniform1i(glGetUniformLocation(boxProgram_, "edges"), 1);
      glBindVertexArray(outlineBoxVao_);
      glDrawElementsInstanced(GL_LINES, 24, GL_UNSIGNED_BYTE, nullptr, 1);
    }
    glEnable(GL_DEPTH_TEST);
  }
  glBindVertexArray(0);
  glUseProgram(0);
}

void ViewRenderer::Release() {
  if (sphereProgram_) glDeleteProgram(sphereProgram_);
  if (boxProgram_) glDeleteProgram(boxProgram_);
  const GLuint buffers[7] = {quadBuffer_,        sphereBuffer_,      boxBuffer_,    outlineSphereBuffer_,
                             outlineBoxBuffer_, boxTriangleBuffer_, boxEdgeBuffer_};
  const GLuint vaos[4] = {sphereVao_, boxVao_, outlineSphereVao_, outlineBoxVao_};
  if (ready_) {
    glDeleteBuffers(7, buffers);
    glDeleteVertexArrays(4, vaos);
  }
  sphereProgram_ = boxProgram_ = 0;
  sphereVao_ = boxVao_ = outlineSphereVao_ = outlineBoxVao_ = 0;
  quadBuffer_ = sphereBuffer_ = boxBuffer_ = outlineSphereBuffer_ = outlineBoxBuffer_ = 0;
  boxTriangleBuffer_ = boxEdgeBuffer_ = 0;
  spheres_ = boxes_ = 0;
  ready_ = false;
}

}  // namespace veltrin
