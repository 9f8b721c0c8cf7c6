package com.orvanta.kz.jdraw;

import java.awt.Color;
import java.awt.Font;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.font.FontRenderContext;
import java.awt.font.LineMetrics;
import java.awt.font.TextAttribute;
import java.awt.font.TextLayout;
import java.awt.geom.AffineTransform;
import java.awt.geom.Rectangle2D;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferByte;
import java.text.AttributedString;
import java.util.Arrays;
import java.util.Locale;
import java.util.Map;
import java.util.stream.DoubleStream;

/** A font without a size, for any thread. Lengths are fractions of the size, y down. */
final class Typeface {
    /** Text is shaped this large and then scaled, so that it keeps its proportions at every size. */
    private static final int SHAPING_SIZE = 1024;
    private static final FontRenderContext UNHINTED = new FontRenderContext(null, true, true);
    /** Java has its own names for the generic families, and takes a sans serif for any it does not know. */
    private static final Map<String, String> GENERIC_FAMILIES =
            Map.of("monospace", Font.MONOSPACED, "courier", Font.MONOSPACED, "times", Font.SERIF);

    private final Font fFont;
    /** Java's generic families gather glyphs from many fonts; a named one has only its own. */
    private final Font fFallback;

    Typeface(String name, boolean bold, boolean italic) {
        int style = (bold ? Font.BOLD : 0) | (italic ? Font.ITALIC : 0);
        fFont = createFont(GENERIC_FAMILIES.getOrDefault(name.toLowerCase(Locale.ROOT), name), style);
        fFallback = createFont(Font.SANS_SERIF, style);
    }

    /** The ascent, the descent and the height of capitals. */
    double[] getMetrics() {
        LineMetrics metrics = fFont.getLineMetrics("H", UNHINTED);
        double capHeight = -layOut("H").getBounds().getY();
        return toEms(DoubleStream.of(metrics.getAscent(), metrics.getDescent(), capHeight));
    }

    /** For each line: its advance, and the x, y, width and height of its ink. */
    double[] measure(String text) {
        return toEms(Arrays.stream(splitLines(text)).map(this::layOut).flatMapToDouble(line -> {
            Rectangle2D ink = line.getBounds();
            return DoubleStream.of(line.getAdvance(), ink.getX(), ink.getY(), ink.getWidth(), ink.getHeight());
        }));
    }

    /**
     * How much the text covers each pixel of an area, row by row. The area and the x and y at which each
     * baseline starts, before the rotation, are in pixels from the anchor.
     */
    byte[] rasterize(String text, double[] origins, double pixelsPerEm, double rotation, boolean smooth,
            int left, int top, int width, int height) {
        BufferedImage mask = new BufferedImage(width, height, BufferedImage.TYPE_BYTE_GRAY);
        Graphics2D graphics = mask.createGraphics();
        Surface.setSmoothing(graphics, smooth);
        graphics.setRenderingHint(RenderingHints.KEY_STROKE_CONTROL, RenderingHints.VALUE_STROKE_PURE);
        graphics.setColor(Color.WHITE);
        graphics.translate(-left, -top);
        graphics.rotate(-rotation);

        String[] lines = splitLines(text);
        double scale = pixelsPerEm / SHAPING_SIZE;
        for (int i = 0; i < lines.length; ++i) {
            graphics.fill(layOut(lines[i]).getOutline(
                    new AffineTransform(scale, 0, 0, scale, origins[2 * i], origins[2 * i + 1])));
        }
        graphics.dispose();
        return ((DataBufferByte) mask.getRaster().getDataBuffer()).getData();
    }

    private TextLayout layOut(String line) {
        // Java refuses to lay out nothing; a space without width comes to the same.
        AttributedString text = new AttributedString(line.isEmpty() ? "\u200b" : line);
        text.addAttribute(TextAttribute.FONT, fFont);
        for (int start = 0, end; start < line.length(); start = end) {
            end = line.offsetByCodePoints(start, 1);
            if (!fFont.canDisplay(line.codePointAt(start))) {
                text.addAttribute(TextAttribute.FONT, fFallback, start, end);
            }
        }
        return new TextLayout(text.getIterator(), UNHINTED);
    }

    private static Font createFont(String family, int style) {
        return new Font(family, style, SHAPING_SIZE).deriveFont(Map.of(
                TextAttribute.KERNING, TextAttribute.KERNING_ON,
                TextAttribute.LIGATURES, TextAttribute.LIGATURES_ON));
    }

    private static String[] splitLines(String text) {
        return text.split("\\R", -1);
    }

    private static double[] toEms(DoubleStream lengths) {
        return lengths.map(length -> length / SHAPING_SIZE).toArray();
    }
}
