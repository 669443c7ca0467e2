#include "Mylib2.Inc"

blob
{
  threshold 50

  sphere
  {
    <50,0,0>,50,80
    texture {MyTexture1}
    normal { bumps 0.6 scale 0.05}
  }
  finish {phong 1}
}

sphere
{
  <100,0,0>,25
  texture {MyTexture1}
}

MyCube(11,125,-25,25,175,-25,25,175,25,25,125,25,25,125,-25,-25,175,-25,-25,175,25,-25,125,25,-25,)

Ladder(50,200,0,0,0,0,0)
