/* Mesa's software rasteriser (llvmpipe, Mesa 22.3) with nothing else: after a smoothed line (GL_LINE_SMOOTH),
 * a face drawn and then a display list compiled and called at once, the list's faces lose pixels at their
 * edges that they have when the list is called again. A point drawn outside the view, after the line, sets
 * it right.
 *
 *     cc -o list-after-round-lines list-after-round-lines.c -lEGL -lGL
 *     ./list-after-round-lines; ./list-after-round-lines remedy
 */
#include "context.h"

#include <GL/gl.h>
#include <stdio.h>
#include <string.h>

enum { side = 40 };

static const float tetrahedron[] = {1, -1, 1, 1, 1, -1, -1, 1, 1, -1, -1, -1};
static const float normals[] = {0.577f,  -0.577f, 0.577f, 0.577f,  0.577f,  -0.577f,
                                -0.577f, 0.577f,  0.577f, -0.577f, -0.577f, -0.577f};
static const unsigned short corners[] = {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2};

/* A face with a polygon offset, then the tetrahedron in front of it from the list, compiled first if asked.
 */
static void drawFrame(GLuint list, int compile, unsigned char* picture) {
    static const float face[] = {-1.8f, -1.8f, 0.2f, 1.8f, -1.5f, 0.3f, 0, 1.8f, -0.2f};
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.5f, 75);
    glColor4f(0.25f, 0.7f, 0.3f, 1);
    glVertexPointer(3, GL_FLOAT, 0, face);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0, 0);

    glColor4f(0.03f, 0.05f, 0.23f, 1);
    if (compile) {
        glNewList(list, GL_COMPILE);
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, normals);
        glVertexPointer(3, GL_FLOAT, 0, tetrahedron);
        glDrawElements(GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, corners);
        glEndList();
    }
    glCallList(list);
    glDisableClientState(GL_NORMAL_ARRAY);
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, picture);
}

int main(int argc, char** argv) {
    const int remedy = argc > 1 && strcmp(argv[1], "remedy") == 0;

    makeContext(side, 24);

    glViewport(0, 0, side, side);
    glMatrixMode(GL_PROJECTION);
    glOrtho(-2, 2, -2, 2, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glRotatef(30, 1, 1, 0);
    glEnableClientState(GL_VERTEX_ARRAY);

    static const float line[] = {-1.5f, -1.5f, 0, 1.5f, 1.2f, 0};
    glEnable(GL_LINE_SMOOTH);
    glLineWidth(5);
    glVertexPointer(3, GL_FLOAT, 0, line);
    glDrawArrays(GL_LINES, 0, 2);
    glDisable(GL_LINE_SMOOTH);
    glLineWidth(1);
    if (remedy) {
        static const float outside[] = {-10, -10, 0};
        glVertexPointer(3, GL_FLOAT, 0, outside);
        glDrawArrays(GL_POINTS, 0, 1);
    }

    static unsigned char first[side * side * 4], second[side * side * 4];
    const GLuint list = glGenLists(1);
    drawFrame(list, 1, first);
    drawFrame(list, 0, second);
    int differing = 0;
    for (int pixel = 0; pixel < side * side; ++pixel)
        differing += memcmp(first + 4 * pixel, second + 4 * pixel, 4) != 0;
    printf("%d pixels differ between the first call of the list and the second%s\n", differing,
           remedy ? ", with a point outside the view after the line" : "");
    return differing != 0;
}
