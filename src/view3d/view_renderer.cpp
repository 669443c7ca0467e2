#include "view3d/view_renderer.h"

#include <QOpenGLContext>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace veltrin {

namespace {

// Spheres: a triangle around each sphere's outline (its three vertices each hold the sphere;
// the vertex number picks the corner); each fragment meets the sphere along the ray through its
// pixel, or is dropped. The rays come from the pixel's place (unproject: the view plane at
// distance 1 from the pixel's window position, x and y scale then offset), which leaves each
// triangle only the sphere and its colour to carry, both constant over it. Each projection has
// a fragment shader of its own (PERSPECTIVE), and so has the outline (RING: a larger sphere,
// grown by "grow", less the sphere itself), so that the fragments of the many solids do only
// the arithmetic their case needs: the software renderer spends most of a frame there.
const char* kSphereVertex = R"(
layout(location = 1) in vec4 sphere;
layout(location = 2) in vec4 colour;
uniform mat4 view;
uniform mat4 projection;
uniform float grow;
// The centre in the view, and what the fragments need of the radius: the centre's squared
// distance from the eye less the squared radius in perspective, the squared radius in
// parallel.
flat out vec4 vSphere;
flat out vec4 vColour;  // and one over the radius
void main() {
  // An equilateral triangle whose inner circle has radius 1.
  int v = gl_VertexID % 3;
  vec2 corner = v == 0 ? vec2(0.0, 2.0) : vec2(v == 1 ? -1.7320508 : 1.7320508, -1.0);
  vec3 c = (view * vec4(sphere.xyz, 1.0)).xyz;
  float r = sphere.w * grow;
  float k = 1.0;
#if PERSPECTIVE
  // The cone from the eye that touches the sphere meets the plane through its centre in an
  // ellipse; its far end lies r / cos(a + b) from the centre, for a the cone's half angle and
  // b its axis's angle to the view direction.
  float d = length(c);
  float cosA = sqrt(max(d * d - r * r, 0.0)) / d, sinA = r / d;
  float cosB = max(-c.z, 0.0) / d, sinB = sqrt(max(1.0 - cosB * cosB, 0.0));
  k = 1.0 / max(cosA * cosB - sinA * sinB, 1.0 / 64.0);
  vSphere = vec4(c, dot(c, c) - r * r);
#else
  vSphere = vec4(c, r * r);
#endif
  vColour = vec4(colour.rgb, 1.0 / max(r, 1e-30));
  gl_Position = projection * vec4(c + vec3(corner * r * k * 1.02, 0.0), 1.0);
}
)";

const char* kSphereFragment = R"(
flat in vec4 vSphere;
flat in vec4 vColour;
uniform vec4 unproject;
uniform vec2 depthAffine;  // the window depth: x + y q in perspective, x + y t in parallel
uniform float ring;        // the outline: the sphere's radius over the grown one
uniform vec3 highlight;
out vec4 fragColour;
void main() {
  vec2 p = gl_FragCoord.xy * unproject.xy + unproject.zw;
#if PERSPECTIVE
  // The ray t (p, -1) from the eye meets the sphere where t |D|^2 = m -+ s, for D = (p, -1).
  float m = dot(vSphere.xyz, vec3(p, -1.0));
  float dd = dot(p, p) + 1.0;
  float disc = m * m - dd * vSphere.w;
  if (disc < 0.0) discard;
  float s = sqrt(disc);
  float front = m - s;
  if (front <= 0.0) discard;
#if RING
  float inner = ring / vColour.w;
  float di = m * m - dd * (dot(vSphere.xyz, vSphere.xyz) - inner * inner);
  if (di >= 0.0 && m - sqrt(di) >= 0.0) discard;
  fragColour = vec4(highlight, 1.0);
#else
  // q = 1 / t; the normal makes s / (|D| r) with the way back to the eye.
  gl_FragDepth = clamp(depthAffine.x + depthAffine.y * (dd / front), 0.0, 1.0);
  float lit = s * inversesqrt(dd) * vColour.w;
  fragColour = vec4(vColour.rgb * (0.3 + 0.7 * lit), 1.0);
#endif
#else
  // The ray (p, 0) + t (0, 0, -1) meets the sphere at t = -z -+ s.
  vec2 e = p - vSphere.xy;
  float disc = vSphere.w - dot(e, e);
  if (disc < 0.0) discard;
  float s = sqrt(disc);
  float t = -vSphere.z - s;
  if (t < 0.0) discard;
#if RING
  float inner = ring / vColour.w;
  float di = inner * inner - dot(e, e);
  if (di >= 0.0 && -vSphere.z - sqrt(di) >= 0.0) discard;
  fragColour = vec4(highlight, 1.0);
#else
  gl_FragDepth = clamp(depthAffine.x + depthAffine.y * t, 0.0, 1.0);
  float lit = s * vColour.w;
  fragColour = vec4(vColour.rgb * (0.3 + 0.7 * lit), 1.0);
#endif
#endif
}
)";

// Boxes: eight vertices each, its corners; the index buffer's triangles (or, for the outline,
// its edges) name them, so each corner is transformed once. Each face is shaded flat from the
// slopes of its position.
const char* kBoxVertex = R"(
layout(location = 1) in vec3 corner;
layout(location = 2) in vec4 colour;
uniform mat4 view;
uniform mat4 projection;
flat out vec3 vColour;
out vec3 vPosition;
void main() {
  vec4 p = view * vec4(corner, 1.0);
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

// Boxes whose corners make a parallelepiped (every box the walk draws, but for rounding): one
// triangle each, around the box's outline in the plane through its centre across the view;
// each fragment follows its ray into the box and finds the face it enters by, or is dropped.
// The same pixels, depth and shading as the box's front triangles, for one triangle in place of
// six: Mesa's software renderer spends much of a frame on the triangles it sets up, whatever
// their size.
//
// In the box's own coordinates, where it is the unit cube, a pair of opposite faces bounds a
// slab, and a ray is inside the box where it is inside all three slabs. The vertex shader
// works out, for each slab, where a ray through a pixel crosses its faces as a function of the
// pixel's place that is affine (in parallel, the distance t along the ray; in perspective,
// q = 1 / t for the ray (p, -1), which is affine over a plane): each fragment then takes a few
// products, a minimum and a maximum, with no division. The window depth is affine in t, or in
// q, as well.
const char* kShapeVertex = R"(
layout(location = 1) in vec3 origin;
layout(location = 2) in vec3 edgeA;
layout(location = 3) in vec3 edgeB;
layout(location = 4) in vec3 edgeC;
layout(location = 5) in vec4 colour;
uniform mat4 view;
uniform mat4 projection;
uniform float near;
#if PERSPECTIVE
// For each slab: the row that gives, from D = (p, -1), the q of the ray's entry to the slab
// (or any number, with a large w, where the eye is inside the slab and the ray does not enter
// it); the q of its exit from that q as the larger of two products (vLeaveA, vLeaveB); and how
// the lighting of the slab's faces follows from q (vLight). The colour in the fourth places.
flat out vec4 vRow0;
flat out vec4 vRow1;
flat out vec4 vRow2;
flat out vec4 vLeaveA;
flat out vec4 vLeaveB;
flat out vec4 vLight;

// One slab, whose own coordinate is row . x + s at a point x of the view (s: at the eye).
vec4 Slab(vec3 row, float s, out float leaveA, out float leaveB, out float light) {
  if (s < 0.0 || s > 1.0) {
    // The eye lies outside the slab: a ray enters it by the nearer face and leaves by the
    // other. Each face's q is the ray's k = row . D over the face's coordinate less s.
    float enter = s < 0.0 ? -1.0 / min(s, -1e-20) : 1.0 / min(1.0 - s, -1e-20);
    float leave = s < 0.0 ? 1.0 / (1.0 - s) : -1.0 / s;
    leaveA = leave / enter;
    leaveB = leaveA;
    light = 1.0 / (abs(enter) * length(row));
    return vec4(row * enter, 0.0);
  }
  leaveA = -1.0 / max(s, 1e-20);
  leaveB = 1.0 / max(1.0 - s, 1e-20);
  light = 0.0;
  return vec4(row, 1e30);
}
#else
// For each slab: the t of the ray's entry to the slab as an affine function of p (xyz), and
// the slab's width in t (w); the lighting of the slab's faces (vLight); the colour.
flat out vec4 vRow0;
flat out vec4 vRow1;
flat out vec4 vRow2;
flat out vec4 vLight;
flat out vec4 vColour;

vec4 Slab(vec3 row, float s, out float light) {
  // Along the ray (p, 0) + t (0, 0, -1) the own coordinate moves by k for each unit of t.
  float k = -row.z;
  k = k >= 0.0 ? max(k, 1e-20) : min(k, -1e-20);
  float enter = k > 0.0 ? 0.0 : 1.0;
  light = abs(row.z) / length(row);
  return vec4(-row.xy / k, (enter - s) / k, 1.0 / abs(k));
}
#endif

void main() {
  vec3 o = (view * vec4(origin, 1.0)).xyz;
  mat3 turn = mat3(view);
  vec3 a = turn * edgeA, b = turn * edgeB, c = turn * edgeC;
  // The box's own coordinates of a point x: rows . x + offsets.
  mat3 own = inverse(mat3(a, b, c));
  mat3 rows = transpose(own);
  vec3 offsets = -(own * o);
#if PERSPECTIVE
  vRow0 = Slab(rows[0], offsets.x, vLeaveA.x, vLeaveB.x, vLight.x);
  vRow1 = Slab(rows[1], offsets.y, vLeaveA.y, vLeaveB.y, vLight.y);
  vRow2 = Slab(rows[2], offsets.z, vLeaveA.z, vLeaveB.z, vLight.z);
  vLeaveA.w = colour.r;
  vLeaveB.w = colour.g;
  vLight.w = colour.b;
#else
  vRow0 = Slab(rows[0], offsets.x, vLight.x);
  vRow1 = Slab(rows[1], offsets.y, vLight.y);
  vRow2 = Slab(rows[2], offsets.z, vLight.z);
  vLight.w = 0.0;
  vColour = vec4(colour.rgb, 1.0);
#endif
  vec3 m = o + 0.5 * (a + b + c);
  // Across the longest edge as the view shows it, and along it.
  vec2 u = a.xy;
  if (dot(b.xy, b.xy) > dot(u, u)) u = b.xy;
  if (dot(c.xy, c.xy) > dot(u, u)) u = c.xy;
  u = dot(u, u) > 0.0 ? normalize(u) : vec2(1.0, 0.0);
  vec2 v = vec2(-u.y, u.x);
  // The corners seen from the eye in that plane: their extent along u and v, and their
  // farthest distance from the centre.
  vec2 lo = vec2(1e30), hi = vec2(-1e30);
  float reach = 0.0;
  bool behind = false;
  for (int k = 0; k < 8; ++k) {
    vec3 p = o + ((k & 1) != 0 ? a : vec3(0.0)) + ((k & 2) != 0 ? b : vec3(0.0)) + ((k & 4) != 0 ? c : vec3(0.0));
    behind = behind || p.z > -near;
#if PERSPECTIVE
    vec2 q = p.xy * (m.z / min(p.z, -1e-30)) - m.xy;
#else
    vec2 q = p.xy - m.xy;
#endif
    vec2 w = vec2(dot(q, u), dot(q, v));
    lo = min(lo, w);
    hi = max(hi, w);
    reach = max(reach, dot(q, q));
  }
  int corner = gl_VertexID % 3;
  if (behind) {
    // Part of the box lies before the near plane: a triangle over the whole view.
    gl_Position = vec4(corner == 1 ? 3.0 : -1.0, corner == 2 ? 3.0 : -1.0, 0.0, 1.0);
    return;
  }
  vec2 size = hi - lo;
  vec2 pad = vec2(0.01 * max(size.x, size.y) + 1e-6 * abs(m.z));
  lo -= pad;
  hi += pad;
  size = hi - lo;
  // The smaller of two triangles: over the rectangle lo..hi, its base twice the rectangle's
  // width and its apex as far above the rectangle as the rectangle is high (for long boxes);
  // or equilateral around the circle through the farthest corner (for squat ones).
  float r = sqrt(reach) * 1.01 + 1e-6 * abs(m.z);
  vec2 w;
  if (2.0 * size.x * size.y <= 5.196 * r * r) {
    w = corner == 0 ? vec2(lo.x - 0.5 * size.x, lo.y)
      : corner == 1 ? vec2(hi.x + 0.5 * size.x, lo.y)
                    : vec2(0.5 * (lo.x + hi.x), hi.y + size.y);
  } else {
    w = corner == 0 ? vec2(0.0, 2.0 * r) : vec2(corner == 1 ? -1.7320508 * r : 1.7320508 * r, -r);
  }
  gl_Position = projection * vec4(m.xy + w.x * u + w.y * v, m.z, 1.0);
}
)";

const char* kShapeFragment = R"(
flat in vec4 vRow0;
flat in vec4 vRow1;
flat in vec4 vRow2;
flat in vec4 vLight;
#if PERSPECTIVE
flat in vec4 vLeaveA;
flat in vec4 vLeaveB;
#else
flat in vec4 vColour;
#endif
uniform vec4 unproject;
uniform vec2 depthAffine;  // the window depth: x + y q in perspective, x + y t in parallel
uniform float near;
out vec4 fragColour;
void main() {
  vec2 p = gl_FragCoord.xy * unproject.xy + unproject.zw;
#if PERSPECTIVE
  // The ray enters the box where it has entered every slab, at the smallest q of the three
  // entries, none of them behind the eye; it must not have left a slab before, at the largest
  // q of the exits, nor meet the box before the near plane (q over 1 / near).
  vec3 d = vec3(p, -1.0);
  vec3 k = vec3(dot(vRow0.xyz, d), dot(vRow1.xyz, d), dot(vRow2.xyz, d));
  vec3 enter = k + vec3(vRow0.w, vRow1.w, vRow2.w);
  vec3 leave = max(k * vLeaveA.xyz, k * vLeaveB.xyz);
  float q = min(min(enter.x, enter.y), enter.z);
  float firstExit = max(max(leave.x, leave.y), leave.z);
  if (!(q > 0.0 && q >= firstExit && q * near <= 1.0)) discard;
  float light = q == enter.x ? vLight.x : q == enter.y ? vLight.y : vLight.z;
  float lit = q * light * inversesqrt(dot(p, p) + 1.0);
  gl_FragDepth = clamp(depthAffine.x + depthAffine.y * q, 0.0, 1.0);
  fragColour = vec4(vec3(vLeaveA.w, vLeaveB.w, vLight.w) * (0.3 + 0.7 * lit), 1.0);
#else
  // The ray enters the box at the largest t of its entries to the slabs, and must not have
  // left any slab before, nor meet the box before the near plane.
  vec3 enter = vec3(dot(vRow0.xy, p), dot(vRow1.xy, p), dot(vRow2.xy, p)) + vec3(vRow0.z, vRow1.z, vRow2.z);
  vec3 leave = enter + vec3(vRow0.w, vRow1.w, vRow2.w);
  float t = max(max(enter.x, enter.y), enter.z);
  if (!(t <= min(min(leave.x, leave.y), leave.z) && t >= near)) discard;
  float lit = t == enter.x ? vLight.x : t == enter.y ? vLight.y : vLight.z;
  gl_FragDepth = clamp(depthAffine.x + depthAffine.y * t, 0.0, 1.0);
  fragColour = vec4(vColour.rgb * (0.3 + 0.7 * lit), 1.0);
#endif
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

bool ViewCanDrawWith(const QOpenGLContext& context) {
  const QSurfaceFormat f = context.format();
  const int version = f.majorVersion() * 10 + f.minorVersion();
  return context.isOpenGLES() ? version >= 30 : version >= 33;
}

namespace {

// A sphere's vertex: centre, radius; colour. Three for each sphere.
constexpr size_t kSphereStride = 4 * sizeof(float) + 4;
// A box's vertex: a corner; colour. Eight for each box.
constexpr size_t kBoxStride = 3 * sizeof(float) + 4;
// Boxes drawn by one call: their corners can be numbered with 16 bits.
constexpr size_t kChunkBoxes = 8192;
// A parallelepiped's vertex: a corner, the three edges from it; colour. Three for each.
constexpr size_t kShapeStride = 12 * sizeof(float) + 4;
// Spheres, or boxes by their rays, handed on to be drawn at a time.
constexpr size_t kPartSolids = 16384;



void PutColour(unsigned char* out, Rgb c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = 255;
}

// Writes the vertices of one solid at out: a sphere's three or a box's eight.
unsigned char* PutSolid(unsigned char* out, const SolidView& v) {
  if (v.sphere) {
    for (int k = 0; k < 3; ++k, out += kSphereStride) {
      std::memcpy(out, v.v, 4 * sizeof(float));
      PutColour(out + 4 * sizeof(float), v.colour);
    }
  } else {
    for (int k = 0; k < 8; ++k, out += kBoxStride) {
      std::memcpy(out, v.v + 3 * k, 3 * sizeof(float));
      PutColour(out + 3 * sizeof(float), v.colour);
    }
  }
  return out;
}

// Whether a box's corners make a parallelepiped, well enough shaped for its own coordinates to
// be found in single precision: then it is drawn by its rays.
bool Parallelepiped(const float* v) {
  auto at = [v](int k) { return Vec3{v[3 * k], v[3 * k + 1], v[3 * k + 2]}; };
  const Vec3 o = at(0), a = at(1) - o, b = at(3) - o, c = at(4) - o;
  const double scale = Length(a) + Length(b) + Length(c);
  double far = 0;
  for (int k = 0; k < 8; ++k) far = std::max({far, std::fabs(at(k).x), std::fabs(at(k).y), std::fabs(at(k).z)});
  const double slack = 1e-4 * scale + 1e-6 * far;
  const Vec3 expected[4] = {o + a + b, o + a + c, o + a + b + c, o + b + c};
  const int corner[4] = {2, 5, 6, 7};
  for (int k = 0; k < 4; ++k) {
    if (!(Length(at(corner[k]) - expected[k]) <= slack)) return false;
  }
  // Not too flat: the volume against the product of the edges.
  return std::fabs(Dot(a, Cross(b, c))) >= 1e-3 * Length(a) * Length(b) * Length(c);
}

unsigned char* PutShape(unsigned char* out, const SolidView& v) {
  float shape[12];
  for (int k = 0; k < 3; ++k) {
    shape[k] = v.v[k];
    shape[3 + k] = v.v[3 + k] - v.v[k];
    shape[6 + k] = v.v[9 + k] - v.v[k];
    shape[9 + k] = v.v[12 + k] - v.v[k];
  }
  for (int k = 0; k < 3; ++k, out += kShapeStride) {
    std::memcpy(out, shape, sizeof shape);
    PutColour(out + sizeof shape, v.colour);
  }
  return out;
}

}  // namespace

unsigned ViewRenderer::Program(const char* vertex, const char* fragment, const std::string& defines,
                               std::string& problem) {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  const std::string head = (context->isOpenGLES() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                                  : "#version 330 core\n") +
                           defines;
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
  if (!ViewCanDrawWith(*context)) {
    const QSurfaceFormat f = context->format();
    return "the OpenGL context is version " + std::to_string(f.majorVersion()) + "." + std::to_string(f.minorVersion()) +
           (context->isOpenGLES() ? " ES" : "") + ", and the view needs OpenGL 3.3 or OpenGL ES 3.0";
  }
  initializeOpenGLFunctions();
  std::string problem;
  for (int perspective = 0; perspective < 2; ++perspective) {
    const std::string projection = "#define PERSPECTIVE " + std::to_string(perspective) + "\n";
    for (int ring = 0; ring < 2; ++ring) {
      sphereProgram_[perspective][ring] =
          Program(kSphereVertex, kSphereFragment, projection + "#define RING " + std::to_string(ring) + "\n", problem);
    }
    shapeProgram_[perspective] = Program(kShapeVertex, kShapeFragment, projection, problem);
  }
  boxProgram_ = Program(kBoxVertex, kBoxFragment, "", problem);
  if (!problem.empty()) {
    Release();
    return problem;
  }
  GLuint buffers[6];
  glGenBuffers(6, buffers);
  sphereBuffer_ = buffers[0];
  boxBuffer_ = buffers[1];
  outlineSphereBuffer_ = buffers[2];
  outlineBoxBuffer_ = buffers[3];
  boxTriangleBuffer_ = buffers[4];
  boxEdgeBuffer_ = buffers[5];
  glGenBuffers(1, &shapeBuffer_);
  glGenVertexArrays(1, &shapeVao_);
  glBindVertexArray(shapeVao_);
  glBindBuffer(GL_ARRAY_BUFFER, shapeBuffer_);
  for (GLuint k = 0; k < 4; ++k) {
    glEnableVertexAttribArray(1 + k);
    glVertexAttribPointer(1 + k, 3, GL_FLOAT, GL_FALSE, kShapeStride, reinterpret_cast<const void*>(3 * k * sizeof(float)));
  }
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, kShapeStride, reinterpret_cast<const void*>(12 * sizeof(float)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  GLuint vaos[4];
  glGenVertexArrays(4, vaos);
  sphereVao_ = vaos[0];
  boxVao_ = vaos[1];
  outlineSphereVao_ = vaos[2];
  outlineBoxVao_ = vaos[3];
  Layout(sphereVao_, sphereBuffer_, true, 0);
  Layout(outlineSphereVao_, outlineSphereBuffer_, true, 0);
  Layout(boxVao_, boxBuffer_, false, 0);
  Layout(outlineBoxVao_, outlineBoxBuffer_, false, 0);
  // The element buffers belong to the vertex arrays. Every chunk of boxes shares one list of
  // triangles.
  std::vector<uint16_t> triangles(36 * kChunkBoxes);
  for (size_t b = 0; b < kChunkBoxes; ++b) {
    for (size_t k = 0; k < 36; ++k) triangles[36 * b + k] = static_cast<uint16_t>(8 * b + kBoxTriangles[k]);
  }
  glBindVertexArray(boxVao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, boxTriangleBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(uint16_t)),
               triangles.data(), GL_STATIC_DRAW);
  glBindVertexArray(outlineBoxVao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, boxEdgeBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kBoxEdges, kBoxEdges, GL_STATIC_DRAW);
  glBindVertexArray(0);
  ready_ = true;
  return {};
}

void ViewRenderer::Layout(unsigned vao, unsigned buffer, bool sphere, size_t offset) {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = sphere ? kSphereStride : kBoxStride;
  const size_t colour = offset + (sphere ? 4 : 3) * sizeof(float);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, sphere ? 4 : 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(colour));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ViewRenderer::Upload(const MeshSolids& solids) {
  if (!ready_) return;
  spheres_ = solids.Spheres();
  boxes_ = solids.Boxes();
  bounds_ = SolidBounds(solids);
  // The solids in the order of a curve that fills space, each with whether it is drawn by its
  // rays: solids near each other in the design, and so on the screen, are near each other in
  // the buffers, and so are the triangles the renderer keeps for each part of the screen, which
  // it then reads from memory far faster. The same key keeps the walk's order.
  std::vector<SolidView> views;
  std::vector<uint64_t> order;  // the place on the curve, whether drawn by rays, the number
  views.reserve(solids.Count());
  order.reserve(solids.Count());
  shapes_ = 0;
  const Vec3 low = bounds_.min, span = bounds_.max - bounds_.min;
  auto cell = [](double at, double low, double span) {
    const double f = span > 0 ? (at - low) / span : 0;
    return static_cast<uint64_t>(std::clamp(f, 0.0, 1.0) * 1023);
  };
  auto spread = [](uint64_t x) {  // the ten bits of x, two zeros after each
    x = (x | (x << 16)) & 0x030000FF;
    x = (x | (x << 8)) & 0x0300F00F;
    x = (x | (x << 4)) & 0x030C30C3;
    return (x | (x << 2)) & 0x09249249;
  };
  solids.ForEach([&](const SolidView& v) {
    const Vec3 c = v.sphere ? Vec3{v.v[0], v.v[1], v.v[2]}
                            : 0.5 * Vec3{v.v[0] + v.v[18], v.v[1] + v.v[19], v.v[2] + v.v[20]};
    const uint64_t curve = spread(cell(c.x, low.x, span.x)) | spread(cell(c.y, low.y, span.y)) << 1 |
                           spread(cell(c.z, low.z, span.z)) << 2;
    const bool shaped = !v.sphere && Parallelepiped(v.v);
    shapes_ += shaped;
    order.push_back(curve << 33 | uint64_t{shaped} << 32 | views.size());
    views.push_back(v);
  });
  // Sorted by the 31 bits above the number, eleven at a time, each pass keeping the order of
  // the one before: equal places keep the walk's order.
  std::vector<uint64_t> sorted(order.size());
  for (int shift = 32; shift < 64; shift += 11) {
    size_t count[2049] = {};
    for (uint64_t k : order) ++count[(k >> shift & 2047) + 1];
    for (size_t d = 1; d < 2049; ++d) count[d] += count[d - 1];
    for (uint64_t k : order) sorted[count[k >> shift & 2047]++] = k;
    order.swap(sorted);
  }
  const size_t sphereBytes = 3 * kSphereStride * spheres_, boxBytes = 8 * kBoxStride * (boxes_ - shapes_),
               shapeBytes = 3 * kShapeStride * shapes_;
  // Written straight into the buffers where they can be mapped, else through a copy.
  auto open = [&](GLuint buffer, size_t bytes, std::vector<unsigned char>& spare) -> unsigned char* {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STATIC_DRAW);
    if (bytes == 0) return nullptr;
    void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT);
    if (mapped) return static_cast<unsigned char*>(mapped);
    spare.resize(bytes);
    return spare.data();
  };
  std::vector<unsigned char> spareSpheres, spareBoxes, spareShapes;
  unsigned char* s = open(sphereBuffer_, sphereBytes, spareSpheres);
  unsigned char* b = open(boxBuffer_, boxBytes, spareBoxes);
  unsigned char* p = open(shapeBuffer_, shapeBytes, spareShapes);
  for (uint64_t k : order) {
    const SolidView& v = views[k & 0xFFFFFFFF];
    if (v.sphere) {
      s = PutSolid(s, v);
    } else if (k >> 32 & 1) {
      p = PutShape(p, v);
    } else {
      b = PutSolid(b, v);
    }
  }
  auto close = [&](GLuint buffer, size_t bytes, const std::vector<unsigned char>& spare) {
    if (bytes == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (spare.empty()) {
      glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), spare.data());
    }
  };
  close(sphereBuffer_, sphereBytes, spareSpheres);
  close(boxBuffer_, boxBytes, spareBoxes);
  close(shapeBuffer_, shapeBytes, spareShapes);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  outlined_ = -1;
  outlineFound_ = false;
}

bool ViewRenderer::ReducedTarget(int width, int height) {
  if (reducedFbo_ && width <= reducedWidth_ && height <= reducedHeight_) return true;
  if (!reducedFbo_) {
    glGenFramebuffers(1, &reducedFbo_);
    glGenRenderbuffers(1, &reducedColour_);
    glGenRenderbuffers(1, &reducedDepth_);
  }
  reducedWidth_ = std::max(width, reducedWidth_);
  reducedHeight_ = std::max(height, reducedHeight_);
  glBindRenderbuffer(GL_RENDERBUFFER, reducedColour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, reducedWidth_, reducedHeight_);
  glBindRenderbuffer(GL_RENDERBUFFER, reducedDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, reducedWidth_, reducedHeight_);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, reducedFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, reducedColour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, reducedDepth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete) reducedWidth_ = reducedHeight_ = 0;  // asked again next time, and refused again
  return complete;
}

void ViewRenderer::Draw(const Camera3& camera, int width, int height, Rgb background, long outlined,
                        const MeshSolids& solids, int reduce) {
  const double aspect = static_cast<double>(width) / std::max(height, 1);
  const int w = std::max(1, width / std::max(reduce, 1)), h = std::max(1, height / std::max(reduce, 1));
  if (w == width && h == height) return DrawScene(camera, width, height, aspect, background, outlined, solids);
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  if (!ready_ || !ReducedTarget(w, h)) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    return DrawScene(camera, width, height, aspect, background, outlined, solids);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, reducedFbo_);
  DrawScene(camera, w, h, aspect, background, outlined, solids);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, reducedFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
}

void ViewRenderer::DrawScene(const Camera3& camera, int width, int height, double aspect, Rgb background,
                             long outlined, const MeshSolids& solids) {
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
  const std::array<float, 16> projection = ProjectionMatrix(camera, aspect, depth[0], depth[1]);
  const float highlight[3] = {1.0f, 1.0f, 0.0f};
  // The view plane at distance 1 from the window position of a pixel.
  const float unproject[4] = {2.0f / (width * projection[0]), 2.0f / (height * projection[5]), -1.0f / projection[0],
                              -1.0f / projection[5]};
  // The window depth of a point at distance t along the ray through a pixel (a point t (p, -1)
  // in perspective, (p, 0) + t (0, 0, -1) in parallel): affine in 1 / t, or in t.
  const double zz = projection[10], zw = projection[14];
  const float depthAffine[2] = {static_cast<float>(camera.perspective ? 0.5 - 0.5 * zz : 0.5 + 0.5 * zw),
                                static_cast<float>(camera.perspective ? 0.5 * zw : -0.5 * zz)};
  auto common = [&](GLuint program) {
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "view"), 1, GL_FALSE, view.data());
    glUniformMatrix4fv(glGetUniformLocation(program, "projection"), 1, GL_FALSE, projection.data());
    glUniform1i(glGetUniformLocation(program, "perspective"), camera.perspective ? 1 : 0);
    glUniform3fv(glGetUniformLocation(program, "highlight"), 1, highlight);
    glUniform4fv(glGetUniformLocation(program, "unproject"), 1, unproject);
    glUniform2fv(glGetUniformLocation(program, "depthAffine"), 1, depthAffine);
    glUniform1f(glGetUniformLocation(program, "near"), static_cast<float>(depth[0]));
  };
  const int projected = camera.perspective ? 1 : 0;

  // The solids by their rays go to the renderer a part at a time, each part handed on to be
  // drawn before the next is set up: Mesa's software renderer then draws one part on its
  // drawing threads while it sets up the next on this one.
  auto drawInParts = [this](GLuint vao, size_t count) {
    glBindVertexArray(vao);
    for (size_t first = 0; first < count; first += kPartSolids) {
      const size_t n = std::min(kPartSolids, count - first);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(3 * first), static_cast<GLsizei>(3 * n));
      glFlush();
    }
  };
  if (spheres_ > 0) {
    common(sphereProgram_[projected][0]);
    glUniform1f(glGetUniformLocation(sphereProgram_[projected][0], "grow"), 1.0f);
    drawInParts(sphereVao_, spheres_);
  }
  if (shapes_ > 0) {
    common(shapeProgram_[projected]);
    drawInParts(shapeVao_, shapes_);
  }
  common(boxProgram_);
  glUniform1i(glGetUniformLocation(boxProgram_, "edges"), 0);
  if (boxes_ > shapes_) {
    // The store winds every box outward, so the faces turned away need not be drawn.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    for (size_t first = 0; first < boxes_ - shapes_; first += kChunkBoxes) {
      Layout(boxVao_, boxBuffer_, false, 8 * kBoxStride * first);
      glBindVertexArray(boxVao_);
      const size_t n = std::min(kChunkBoxes, boxes_ - shapes_ - first);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(36 * n), GL_UNSIGNED_SHORT, nullptr);
    }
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
      std::vector<unsigned char> one(v.sphere ? 3 * kSphereStride : 8 * kBoxStride);
      PutSolid(one.data(), v);
      glBindBuffer(GL_ARRAY_BUFFER, v.sphere ? outlineSphereBuffer_ : outlineBoxBuffer_);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(one.size()), one.data(), GL_DYNAMIC_DRAW);
      glBindBuffer(GL_ARRAY_BUFFER, 0);
    });
  }
  if (outlined >= 0 && outlineFound_) {
    glDisable(GL_DEPTH_TEST);
    if (outlinedSphere_) {
      const GLuint ring = sphereProgram_[projected][1];
      common(ring);
      glUniform1f(glGetUniformLocation(ring, "grow"), 1.12f);
      glUniform1f(glGetUniformLocation(ring, "ring"), 1.0f / 1.12f);
      glBindVertexArray(outlineSphereVao_);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    } else {
      common(boxProgram_);
      glUniform1i(glGetUniformLocation(boxProgram_, "edges"), 1);
      glBindVertexArray(outlineBoxVao_);
      glDrawElements(GL_LINES, 24, GL_UNSIGNED_BYTE, nullptr);
    }
    glEnable(GL_DEPTH_TEST);
  }
  glBindVertexArray(0);
  glUseProgram(0);
}

void ViewRenderer::Release() {
  auto drop = [this](unsigned& program) {
    if (program) glDeleteProgram(program);
    program = 0;
  };
  for (auto& byDrawing : sphereProgram_) {
    for (unsigned& program : byDrawing) drop(program);
  }
  for (unsigned& program : shapeProgram_) drop(program);
  drop(boxProgram_);
  const GLuint buffers[6] = {sphereBuffer_,     boxBuffer_,         outlineSphereBuffer_,
                             outlineBoxBuffer_, boxTriangleBuffer_, boxEdgeBuffer_};
  const GLuint vaos[4] = {sphereVao_, boxVao_, outlineSphereVao_, outlineBoxVao_};
  if (ready_) {
    glDeleteBuffers(6, buffers);
    glDeleteVertexArrays(4, vaos);
    glDeleteBuffers(1, &shapeBuffer_);
    glDeleteVertexArrays(1, &shapeVao_);
  }
  if (reducedFbo_) {
    glDeleteFramebuffers(1, &reducedFbo_);
    const GLuint renderbuffers[2] = {reducedColour_, reducedDepth_};
    glDeleteRenderbuffers(2, renderbuffers);
  }
  reducedFbo_ = reducedColour_ = reducedDepth_ = 0;
  reducedWidth_ = reducedHeight_ = 0;
  shapeBuffer_ = shapeVao_ = 0;
  sphereVao_ = boxVao_ = outlineSphereVao_ = outlineBoxVao_ = 0;
  sphereBuffer_ = boxBuffer_ = outlineSphereBuffer_ = outlineBoxBuffer_ = 0;
  boxTriangleBuffer_ = boxEdgeBuffer_ = 0;
  spheres_ = boxes_ = shapes_ = 0;
  ready_ = false;
}

}  // namespace veltrin
