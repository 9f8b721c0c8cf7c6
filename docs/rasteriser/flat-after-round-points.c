/* Mesa's software rasteriser (llvmpipe, Mesa 22.3) with nothing else: after round points (GL_POINT_SMOOTH)
 * that were drawn with smooth shading and a colour for each vertex, the next flat-shaded triangles that it
 * clips, each of one colour, come out in colours taken from memory that it never wrote. Points drawn with
 * flat shading leave them alone. Smoothed lines (GL_LINE_SMOOTH) do the same as smoothed points.
 *
 *     cc -o flat-after-round-points flat-after-round-points.c -lEGL -lGL
 *     ./flat-after-round-points smooth; ./flat-after-round-points flat
 *     LP_NUM_THREADS=0 valgrind --track-origins=yes ./flat-after-round-points smooth
 */
#include "context.h"

#include <GL/gl.h>
#include <stdio.h>
#include <string.h>

enum { side = 100 };

int main(int argc, char** argv) {
    const int smoothPoints = argc < 2 || strcmp(argv[1], "flat") != 0;

    /* Without a depth buffer the triangles come out right. */
    makeContext(side, 24);

    glViewport(0, 0, side, side);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, side, 0, side, -1, 1);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);

    static const float points[] = {20, 70, 0, 70, 70, 0};
    static const unsigned char pointColors[] = {255, 0, 0, 255, 0, 0, 0, 255};
    glShadeModel(smoothPoints ? GL_SMOOTH : GL_FLAT);
    glEnable(GL_POINT_SMOOTH);
    glPointSize(5);
    glVertexPointer(3, GL_FLOAT, 0, points);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, pointColors);
    glDrawArrays(GL_POINTS, 0, 2);
    glDisable(GL_POINT_SMOOTH);

    /* A green quad from x = -10 to 40: 40 x 40 pixels of it are in view. */
    static const float quad[] = {-10, 0, 0, 40, 0, 0, -10, 40, 0, 40, 40, 0};
    static const unsigned char green[] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    static const unsigned indices[] = {0, 1, 2, 2, 3, 1};
    glShadeModel(GL_FLAT);
    glVertexPointer(3, GL_FLOAT, 0, quad);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, green);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, indices);

    static unsigned char pixels[side * side * 4];
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    int greens = 0;
    for (int pixel = 0; pixel < side * side; ++pixel)
        greens += memcmp(pixels + 4 * pixel, green, 4) == 0;
    printf("%s points: %d of %d pixels green\n", smoothPoints ? "smooth" : "flat", greens, 40 * 40);
    return greens != 40 * 40;
}
