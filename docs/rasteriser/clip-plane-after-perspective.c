/* Mesa 22.3 (llvmpipe and softpipe alike) with nothing else: fixed-function clip planes are clipped in clip
 * space, through the inverse of the projection matrix. Mesa inverts an affine projection with a shear (type
 * "3D") by filling only its upper three rows, and keeps the fourth row that its last inverse left in that
 * slot of the projection stack. Once a perspective projection has been inverted there (a clip plane enabled
 * under it is enough, nothing need be drawn), a clip plane with an offset cuts in the wrong place under the
 * next such projection. Loading the identity there before such a projection sets the row right.
 *
 *     cc -o clip-plane-after-perspective clip-plane-after-perspective.c -lEGL -lGL
 *     ./clip-plane-after-perspective; ./clip-plane-after-perspective remedy
 */
#include "context.h"

#include <GL/gl.h>
#include <stdio.h>
#include <string.h>

enum { side = 100 };

/* Orthographic, its y sheared by z: affine, but neither a scale nor a rotation. */
static const GLfloat sheared[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0.5f, -0.5f, 0, 0, 0, 0, 1};
static const GLfloat perspective[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -3, -1, 0, 0, -4, 0};

/* A square filling the view, kept below y = 0.2 in eye space: 60 of the 100 rows. */
static int drawnRows(void) {
    static const float square[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    static const GLdouble below[] = {0, -1, 0, 0.2};
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(sheared);
    glMatrixMode(GL_MODELVIEW);
    glClipPlane(GL_CLIP_PLANE0, below);
    glEnable(GL_CLIP_PLANE0);
    glVertexPointer(3, GL_FLOAT, 0, square);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_CLIP_PLANE0);

    static unsigned char column[side][4];
    glReadPixels(side / 2, 0, 1, side, GL_RGBA, GL_UNSIGNED_BYTE, column);
    int rows = 0;
    for (int row = 0; row < side; ++row)
        rows += column[row][0] != 0;
    return rows;
}

int main(int argc, char** argv) {
    const int remedy = argc > 1 && strcmp(argv[1], "remedy") == 0;

    makeContext(side, 0);

    glViewport(0, 0, side, side);
    glEnableClientState(GL_VERTEX_ARRAY);
    glColor3f(1, 1, 1);

    const int before = drawnRows();

    /* Another view's clip plane under a perspective projection; nothing is drawn. */
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(perspective);
    glEnable(GL_CLIP_PLANE1);
    glDisable(GL_CLIP_PLANE1);
    if (remedy)
        glLoadIdentity(); /* sets the inverse too, all four rows */
    glMatrixMode(GL_MODELVIEW);

    const int after = drawnRows();
    printf("rows drawn: %d before the perspective view, %d after it%s\n", before, after,
           remedy ? ", with the identity loaded between" : "");
    return before != after;
}
