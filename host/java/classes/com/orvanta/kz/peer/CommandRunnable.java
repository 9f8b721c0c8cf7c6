package com.orvanta.kz.peer;

/** Owns a native command on its way to the rendering thread. */
public final class CommandRunnable implements CommandTarget.Job {
    private final int fClientId;
    private final long fCommand;

    private CommandRunnable(int clientId, long command) {
        fClientId = clientId;
        fCommand = command;
    }

    /** Takes the command over, unless it throws. An urgent command keeps its place like any other. */
    public static void createAndInvoke(CommandTarget target, int clientId, long command, boolean urgent) {
        target.post(new CommandRunnable(clientId, command));
    }

    @Override
    public void run(long proxy) {
        NativeProxy.executeCommand(proxy, fClientId, fCommand);
    }

    @Override
    public void drop() {
        NativeProxy.destroyCommand(fCommand);
    }
}
