/* Mesa's software rasteriser (llvmpipe, Mesa 22.3) with nothing else: after round points (GL_POINT_SMOOTH)
 * drawn without a colour array, faces drawn with a polygon offset lose it, factor and units alike, until a
 * point without smoothing is drawn or the offset changes. Each frame then draws its first faces nearer than
 * the frame before it did. One point outside the view, drawn with smoothing off, sets it right.
 *
 *     cc -o offset-after-round-points offset-after-round-points.c -lEGL -lGL
 *     ./offset-after-round-points; ./offset-after-round-points remedy
 */
#include "context.h"

#include <GL/gl.h>
#include <stdio.h>
#include <string.h>

enum { side = 100 };

/* A face whose depth rises by 0.005 a pixel in x, pushed back by ten times that: 0.55 in the middle. */
static float drawFace(void) {
    static const float face[] = {0, 0, 0.5f, side, 0, -0.5f, 0, side, 0.5f, side, side, -0.5f};
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(10, 0);
    glVertexPointer(3, GL_FLOAT, 0, face);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_POLYGON_OFFSET_FILL);
    float depth;
    glReadPixels(side / 2, side / 2, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
}

int main(int argc, char** argv) {
    const int remedy = argc > 1 && strcmp(argv[1], "remedy") == 0;

    makeContext(side, 24);

    glViewport(0, 0, side, side);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, side, 0, side, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);

    const float before = drawFace();

    static const float point[] = {20, 70, 0};
    glEnable(GL_POINT_SMOOTH);
    glPointSize(5);
    glVertexPointer(3, GL_FLOAT, 0, point);
    glDrawArrays(GL_POINTS, 0, 1);
    glDisable(GL_POINT_SMOOTH);
    if (remedy) {
        static const float outside[] = {-side, -side, 0};
        glVertexPointer(3, GL_FLOAT, 0, outside);
        glDrawArrays(GL_POINTS, 0, 1);
    }

    const float after = drawFace();
    printf("depth in the middle: %.4f before the points, %.4f after them%s\n", before, after,
           remedy ? ", with a point outside the view between" : "");
    return before != after;
}
