package com.orvanta.kz.jdraw;

import com.orvanta.kz.peer.NativeProxy;

/** Has a proxy measure the text that it was asked about, behind the commands that make the font. */
public final class TextBoundsRequestHandler {
    private final long fProxy;

    public TextBoundsRequestHandler(long proxy) {
        fProxy = proxy;
    }

    public void getTextLogicalBoundsRequest() {
        NativeProxy.computeTextBounds(fProxy);
    }
}
