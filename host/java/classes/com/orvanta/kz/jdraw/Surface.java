package com.orvanta.kz.jdraw;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.Shape;
import java.awt.geom.Path2D;
import java.awt.image.BufferedImage;

/** The Java half of the native JavaDraw2D. Coordinates are pixels from the top left; colours are ARGB. */
final class Surface {
    private final Graphics2D fGraphics;
    private final BufferedImage fRow;

    Surface(Graphics2D graphics, int width) {
        fGraphics = graphics;
        fRow = new BufferedImage(width, 1, BufferedImage.TYPE_INT_ARGB);
        // The painter has aligned its lines already.
        fGraphics.setRenderingHint(RenderingHints.KEY_STROKE_CONTROL, RenderingHints.VALUE_STROKE_PURE);
    }

    static void setSmoothing(Graphics2D graphics, boolean on) {
        graphics.setRenderingHint(RenderingHints.KEY_ANTIALIASING,
                on ? RenderingHints.VALUE_ANTIALIAS_ON : RenderingHints.VALUE_ANTIALIAS_OFF);
    }

    /** Opaque, and whatever the clip. */
    void clear(int top, int width, int height, int color) {
        Shape clip = fGraphics.getClip();
        fGraphics.setClip(null);
        fGraphics.setBackground(new Color(color));
        fGraphics.clearRect(0, top, width, height);
        fGraphics.setClip(clip);
    }

    void setClip(int left, int top, int width, int height) {
        fGraphics.setClip(left, top, width, height);
    }

    void stroke(double[] xy, boolean closed, int color, boolean smooth, double width, int cap, int join,
            double miterLimit, double[] dashes, double dashOffset) {
        Path2D path = new Path2D.Double(Path2D.WIND_NON_ZERO, xy.length / 2 + 1);
        path.moveTo(xy[0], xy[1]);
        for (int i = 2; i < xy.length; i += 2) {
            path.lineTo(xy[i], xy[i + 1]);
        }
        if (closed) {
            path.closePath();
        }
        BasicStroke pen = new BasicStroke((float) width, cap, join, (float) miterLimit,
                dashes.length == 0 ? null : toFloats(dashes), (float) dashOffset);

        setSmoothing(fGraphics, smooth);
        fGraphics.setColor(new Color(color, true));
        // Not draw(), which has other rules for the pixels of thin lines.
        fGraphics.fill(pen.createStrokedShape(path));
    }

    void blendRow(int x, int y, int[] pixels) {
        int length = pixels.length;
        fRow.getRaster().setDataElements(0, 0, length, 1, pixels);
        fGraphics.drawImage(fRow, x, y, x + length, y + 1, 0, 0, length, 1, null);
    }

    private static float[] toFloats(double[] values) {
        float[] floats = new float[values.length];
        for (int i = 0; i < values.length; ++i) {
            floats[i] = (float) values[i];
        }
        return floats;
    }
}
