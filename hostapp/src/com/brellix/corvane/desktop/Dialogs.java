package com.brellix.corvane.desktop;

import java.awt.BorderLayout;
import java.awt.Dimension;
import java.awt.FlowLayout;
import java.awt.GraphicsEnvironment;
import java.util.function.IntConsumer;
import javax.swing.BorderFactory;
import javax.swing.JButton;
import javax.swing.JDialog;
import javax.swing.JLabel;
import javax.swing.JPanel;
import javax.swing.JProgressBar;
import javax.swing.JTextArea;
import javax.swing.SwingUtilities;
import javax.swing.WindowConstants;

/**
 * The host's dialogs, in Swing. None blocks its caller: each is built and shown on the AWT
 * event thread, and its answer is handed on from there.
 * NOTE: a dialog that is done is hidden, not disposed. AWT and SDL share the process's X error
 * handler; a window destroyed while the engine shut SDL down met Xlib's default handler,
 * which ends the process (BadWindow).
 */
public final class Dialogs {
    private Dialogs() {}

    private static JDialog indicator;   // AWT event thread only
    private static JLabel indicatorText;

    /** False in a run without a display (--headless): nothing can be shown or answered. */
    public static boolean available() {
        return !GraphicsEnvironment.isHeadless();
    }

    /**
     * A dialog with the buttons (null or empty ones are left out). The index of the chosen
     * button among all of them goes to answer, on the AWT event thread. The dialog closes only
     * through a button, so every dialog gets its answer. Without any button it shows "OK",
     * which answers 0.
     */
    public static void choose(String title, String message, String[] buttons, IntConsumer answer) {
        SwingUtilities.invokeLater(() -> {
            JDialog dialog = new JDialog((java.awt.Frame) null, title, false);
            dialog.setDefaultCloseOperation(WindowConstants.DO_NOTHING_ON_CLOSE);
            JPanel row = new JPanel(new FlowLayout(FlowLayout.RIGHT));
            JButton first = null;
            for (int i = 0; i < buttons.length; i++) {
                if (buttons[i] == null || buttons[i].isEmpty()) continue;
                JButton button = button(dialog, buttons[i], i, answer);
                row.add(button);
                if (first == null) first = button;
            }
            if (first == null) {
                first = button(dialog, "OK", 0, answer);
                row.add(first);
            }
            JTextArea text = new JTextArea(message == null ? "" : message);
            text.setEditable(false);
            text.setFocusable(false);
            text.setLineWrap(true);
            text.setWrapStyleWord(true);
            text.setOpaque(false);
            text.setColumns(28);
            text.setBorder(BorderFactory.createEmptyBorder(16, 16, 8, 16));
            dialog.getContentPane().add(text, BorderLayout.CENTER);
            dialog.getContentPane().add(row, BorderLayout.SOUTH);
            dialog.getRootPane().setDefaultButton(first); // Enter picks the first button
            show(dialog, first);
        });
    }

    /** A dialog that only shows the text; its button closes it and calls closed. */
    public static void inform(String title, String message, Runnable closed) {
        choose(title, message, new String[] {"Close"}, index -> closed.run());
    }

    /** The busy indicator: a small window with the text that takes no focus from the game. */
    public static void indicator(boolean show, String text) {
        SwingUtilities.invokeLater(() -> {
            if (!show) {
                if (indicator != null) indicator.setVisible(false);
                return;
            }
            if (indicator == null) {
                indicator = new JDialog((java.awt.Frame) null, "Numbrook", false);
                indicator.setUndecorated(true);
                indicator.setFocusableWindowState(false);
                indicatorText = new JLabel();
                indicatorText.setBorder(BorderFactory.createEmptyBorder(8, 12, 4, 12));
                JProgressBar bar = new JProgressBar();
                bar.setIndeterminate(true);
                indicator.getContentPane().add(indicatorText, BorderLayout.CENTER);
                indicator.getContentPane().add(bar, BorderLayout.SOUTH);
            }
            indicatorText.setText(text == null || text.isEmpty() ? "Please wait..." : text);
            indicator.pack();
            indicator.setLocationRelativeTo(null);
            indicator.setVisible(true);
        });
    }

    private static JButton button(JDialog dialog, String label, int index, IntConsumer answer) {
        JButton button = new JButton(label);
        button.addActionListener(e -> {
            if (!dialog.isVisible()) return; // a second click before it closed
            dialog.setVisible(false);
            Engine.dialogClosed();
            answer.accept(index);
        });
        return button;
    }

    private static void show(JDialog dialog, JButton focus) {
        dialog.pack();
        Dimension size = dialog.getSize();
        dialog.setMinimumSize(new Dimension(Math.max(size.width, 260), size.height));
        dialog.setLocationRelativeTo(null);
        Engine.dialogOpened();
        dialog.setVisible(true);
        dialog.toFront();
        focus.requestFocusInWindow();
    }
}
