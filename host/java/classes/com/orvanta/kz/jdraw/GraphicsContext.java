package com.orvanta.kz.jdraw;

import java.awt.image.BufferedImage;

/** Reads painted images back. */
public final class GraphicsContext {
    private final int fForcedBits;

    /** An opaque context reads every alpha as 255. */
    public GraphicsContext(boolean opaque) {
        fForcedBits = opaque ? 0xff000000 : 0;
    }

    /** ARGB, row by row from the top left. */
    public int[] GetPixelsFromBufferedImage(BufferedImage image) {
        int[] pixels = image.getRGB(0, 0, image.getWidth(), image.getHeight(), null, 0, image.getWidth());
        for (int i = 0; i < pixels.length; ++i) {
            pixels[i] |= fForcedBits;
        }
        return pixels;
    }
}
