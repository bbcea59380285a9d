package com.brellix.corvane.desktop;

import java.awt.BasicStroke;
import java.awt.BorderLayout;
import java.awt.Color;
import java.awt.Component;
import java.awt.Dimension;
import java.awt.FlowLayout;
import java.awt.Font;
import java.awt.FontFormatException;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.GraphicsEnvironment;
import java.awt.Image;
import java.awt.RenderingHints;
import java.awt.event.ActionEvent;
import java.awt.event.KeyEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.io.File;
import java.io.IOException;
import java.net.URISyntaxException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.function.IntConsumer;
import javax.imageio.ImageIO;
import javax.swing.AbstractAction;
import javax.swing.BorderFactory;
import javax.swing.ImageIcon;
import javax.swing.JButton;
import javax.swing.JComponent;
import javax.swing.JDialog;
import javax.swing.JLabel;
import javax.swing.JPanel;
import javax.swing.JProgressBar;
import javax.swing.JRootPane;
import javax.swing.JScrollPane;
import javax.swing.JTextArea;
import javax.swing.KeyStroke;
import javax.swing.SwingUtilities;
import javax.swing.WindowConstants;

/**
 * The host's dialogs, drawn like the game: its background, grey text, teal pill buttons and
 * Comfortaa, with the game's icon and name in a header of their own (no window-manager frame,
 * so no minimise or maximise). Each is centred over the game's window, which takes no input
 * while one is open (Engine.dialogOpened). Enter picks the default button, Escape the
 * cancelling one. None blocks its caller: each is built and shown on the AWT event thread,
 * and its answer is handed on from there.
 * NOTE: a dialog that is done is hidden, not disposed. AWT and SDL share the process's X error
 * handler; a window destroyed while the engine shut SDL down met Xlib's default handler,
 * which ends the process (BadWindow).
 */
public final class Dialogs {
    private Dialogs() {}

    static final Color SCREEN = new Color(216, 226, 231);
    static final Color RIM = new Color(188, 202, 210);
    static final Color TEXT = new Color(136, 136, 136);
    static final Color TEAL = new Color(51, 204, 204);
    static final Color TEAL_LIP = new Color(35, 156, 156);
    static final String FONT_FILE = "Comfortaa-Bold.ttf";
    static final String DEBIAN_FONT = "/usr/share/fonts/truetype/comfortaa/" + FONT_FILE;
    private static final int[] ICON_SIZES = {16, 24, 32, 48, 64, 128};
    /** Longer texts than this many lines scroll inside the dialog. */
    private static final int SCROLL_FROM_LINES = 14;
    private static final int MAX_TEXT_WIDTH = 400;
    private static final int MIN_TEXT_WIDTH = 240;
    /** Time for a shown dialog to be drawn before its picture is taken. */
    private static final int PICTURE_DELAY_MS = 400;
    private static final int REASSERT_DELAY_MS = 300;

    /** AWT's native interface, through which the library makes a dialog the game window's own. */
    private static final class Jawt {
        static final boolean loaded = load();

        private static boolean load() {
            try {
                java.lang.System.loadLibrary("jawt");
                return true;
            } catch (UnsatisfiedLinkError | SecurityException e) {
                Host.warn("no AWT native interface (%s): the dialogs stay above every window", e.getMessage());
                return false;
            }
        }
    }

    private static JDialog indicator;   // AWT event thread only
    private static JLabel indicatorText;
    private static Font baseFont;       // AWT event thread only, once loaded
    private static List<Image> icons;   // likewise

    /** False in a run without a display (--headless): nothing can be shown or answered. */
    public static boolean available() {
        return !GraphicsEnvironment.isHeadless();
    }

    /** As below, with the last button as the cancelling one. */
    public static void choose(String title, String message, String[] buttons, IntConsumer answer) {
        choose(title, message, buttons, -1, answer);
    }

    /**
     * A dialog with the buttons (null or empty ones are left out). The index of the chosen
     * button among all of them goes to answer, on the AWT event thread. Enter picks the first
     * button shown, Escape (and the window manager's close) the one at index cancel, or the
     * last one shown when that is not shown. Without any button it shows "OK", which answers 0.
     */
    public static void choose(String title, String message, String[] buttons, int cancel, IntConsumer answer) {
        // The window's place is read here: the library asks on the engine thread, where it is exact.
        final int[] game = gameBounds();
        SwingUtilities.invokeLater(() -> {
            JDialog dialog = new JDialog((java.awt.Frame) null, title, false);
            List<JButton> shown = new ArrayList<>();
            JButton cancelButton = null;
            JPanel row = new JPanel(new FlowLayout(FlowLayout.RIGHT, 8, 0));
            row.setOpaque(false);
            for (int i = 0; i < buttons.length; i++) {
                if (buttons[i] == null || buttons[i].isEmpty()) continue;
                JButton button = button(dialog, buttons[i], i, shown.isEmpty(), answer);
                row.add(button);
                shown.add(button);
                if (i == cancel) cancelButton = button;
            }
            if (shown.isEmpty()) {
                JButton ok = button(dialog, "OK", 0, true, answer);
                row.add(ok);
                shown.add(ok);
            }
            if (cancelButton == null) cancelButton = shown.get(shown.size() - 1);
            build(dialog, title, message, row, shown.get(0), cancelButton, game);
            show(dialog, shown.get(0), game);
        });
    }

    /** A dialog that only shows the text; its button (Enter or Escape) closes it and calls closed. */
    public static void inform(String title, String message, Runnable closed) {
        choose(title, message, new String[] {"Close"}, 0, index -> closed.run());
    }

    /** The busy indicator: a small window with the text that takes no focus from the game. */
    public static void indicator(boolean show, String text) {
        final int[] game = gameBounds();
        SwingUtilities.invokeLater(() -> {
            if (!show) {
                if (indicator != null) indicator.setVisible(false);
                return;
            }
            if (indicator == null) {
                indicator = new JDialog((java.awt.Frame) null, "Numbrook", false);
                indicator.setUndecorated(true);
                indicator.setFocusableWindowState(false);
                indicator.setIconImages(icons());
                indicatorText = new JLabel();
                indicatorText.setFont(font(14));
                indicatorText.setForeground(TEXT);
                indicatorText.setBorder(BorderFactory.createEmptyBorder(10, 14, 6, 14));
                JProgressBar bar = new JProgressBar();
                bar.setIndeterminate(true);
                bar.setForeground(TEAL);
                bar.setBackground(SCREEN);
                bar.setBorderPainted(false);
                JPanel content = new JPanel(new BorderLayout());
                content.setBackground(SCREEN);
                content.setBorder(BorderFactory.createLineBorder(RIM, 2));
                content.add(indicatorText, BorderLayout.CENTER);
                content.add(bar, BorderLayout.SOUTH);
                indicator.setContentPane(content);
            }
            indicatorText.setText(text == null || text.isEmpty() ? "Please wait..." : text);
            indicator.pack();
            place(indicator, game);
            indicator.setVisible(true);
        });
    }

    // --- building ------------------------------------------------------------------------------

    private static void build(JDialog dialog, String title, String message, JPanel row, JButton byDefault,
                              JButton cancel, int[] game) {
        dialog.setUndecorated(true);
        dialog.setResizable(false);
        dialog.setIconImages(icons());
        // Only a button closes it: the window manager's close counts as the cancelling one.
        dialog.setDefaultCloseOperation(WindowConstants.DO_NOTHING_ON_CLOSE);
        dialog.addWindowListener(new WindowAdapter() {
            @Override
            public void windowClosing(WindowEvent e) {
                cancel.doClick(0);
            }
        });

        JLabel header = new JLabel(title);
        header.setFont(font(18));
        header.setForeground(TEAL);
        header.setIconTextGap(10);
        Image icon = icon(32);
        if (icon != null) header.setIcon(new ImageIcon(icon));

        JTextArea text = new JTextArea(message == null ? "" : message);
        text.setEditable(false);
        text.setFocusable(false);
        text.setLineWrap(true);
        text.setWrapStyleWord(true);
        text.setOpaque(false);
        text.setFont(font(15));
        text.setForeground(TEXT);
        // As wide as the game's window allows (less the dialog's margins), wrapped to that.
        int width = Math.min(MAX_TEXT_WIDTH, game != null && game[2] > 0 ? game[2] - 64 : MAX_TEXT_WIDTH);
        width = Math.max(width, MIN_TEXT_WIDTH);
        text.setSize(width, Short.MAX_VALUE);
        int lineHeight = text.getFontMetrics(text.getFont()).getHeight();
        int height = text.getPreferredSize().height;
        Component body = text;
        if (height > SCROLL_FROM_LINES * lineHeight) {
            text.setCaretPosition(0);
            JScrollPane scroll = new JScrollPane(text, JScrollPane.VERTICAL_SCROLLBAR_AS_NEEDED,
                                                 JScrollPane.HORIZONTAL_SCROLLBAR_NEVER);
            scroll.setBorder(BorderFactory.createEmptyBorder());
            scroll.setOpaque(false);
            scroll.getViewport().setOpaque(false);
            scroll.getVerticalScrollBar().setUnitIncrement(lineHeight);
            scroll.getVerticalScrollBar().setUI(new ThinScrollBar());
            scroll.getVerticalScrollBar().setOpaque(false);
            scroll.getVerticalScrollBar().setPreferredSize(new Dimension(8, 0));
            scroll.setPreferredSize(new Dimension(width + 12, SCROLL_FROM_LINES * lineHeight));
            scrollKeys(dialog.getRootPane(), scroll.getVerticalScrollBar(), lineHeight);
            body = scroll;
        } else {
            text.setPreferredSize(new Dimension(width, height));
        }

        JPanel content = new JPanel(new BorderLayout(0, 14));
        content.setBackground(SCREEN);
        content.setBorder(BorderFactory.createCompoundBorder(BorderFactory.createLineBorder(RIM, 2),
                                                             BorderFactory.createEmptyBorder(14, 18, 14, 18)));
        content.add(header, BorderLayout.NORTH);
        content.add(body, BorderLayout.CENTER);
        content.add(row, BorderLayout.SOUTH);
        dialog.setContentPane(content);

        // On release, so the key's other half never reaches the game's window after it closes.
        JRootPane root = dialog.getRootPane();
        bind(root, "released ENTER", "pick default", byDefault);
        bind(root, "released ESCAPE", "pick cancel", cancel);
    }

    /** The arrow and page keys scroll a long text (the text itself takes no focus). */
    private static void scrollKeys(JRootPane root, javax.swing.JScrollBar bar, int line) {
        String[][] keys = {{"UP", "-1"}, {"DOWN", "1"}, {"PAGE_UP", "-10"}, {"PAGE_DOWN", "10"}};
        for (String[] key : keys) {
            int lines = Integer.parseInt(key[1]);
            String name = "scroll " + key[0];
            root.getInputMap(JComponent.WHEN_IN_FOCUSED_WINDOW).put(KeyStroke.getKeyStroke(key[0]), name);
            root.getActionMap().put(name, new AbstractAction() {
                private static final long serialVersionUID = 1L;

                @Override
                public void actionPerformed(ActionEvent e) {
                    bar.setValue(bar.getValue() + lines * line);
                }
            });
        }
    }

    private static void bind(JRootPane root, String key, String name, JButton button) {
        root.getInputMap(JComponent.WHEN_IN_FOCUSED_WINDOW).put(KeyStroke.getKeyStroke(key), name);
        root.getActionMap().put(name, new AbstractAction() {
            private static final long serialVersionUID = 1L;

            @Override
            public void actionPerformed(ActionEvent e) {
                button.doClick(0);
            }
        });
        // The press does nothing by itself (a focused button would act on it otherwise).
        KeyStroke press = KeyStroke.getKeyStroke(key.replace("released ", "pressed "));
        if (press != null && press.getKeyCode() != KeyEvent.VK_UNDEFINED)
            root.getInputMap(JComponent.WHEN_IN_FOCUSED_WINDOW).put(press, "none");
    }

    private static JButton button(JDialog dialog, String label, int index, boolean primary, IntConsumer answer) {
        JButton button = new PillButton(label, primary);
        button.addActionListener(e -> {
            if (!dialog.isVisible()) return; // a second click before it closed
            dialog.setVisible(false);
            Engine.dialogClosed();
            answer.accept(index);
        });
        return button;
    }

    private static void show(JDialog dialog, JButton focus, int[] game) {
        dialog.pack();
        place(dialog, game);
        Engine.dialogOpened();
        // NOTE: once it is open: AWT writes its own (empty) owner hint while it maps the window.
        dialog.addWindowListener(new WindowAdapter() {
            @Override
            public void windowOpened(WindowEvent e) {
                // The window manager keeps the game's own dialog over the game alone.
                // NOTE: no always-on-top change after this: AWT would clear the hint again.
                boolean owned = ownedByGame(dialog);
                if (!owned) {
                    dialog.setAlwaysOnTop(true);
                } else {
                    // AWT may write its empty hint once more while it finishes mapping or
                    // moves the focus, so the hint is set again a moment later.
                    javax.swing.Timer again = new javax.swing.Timer(REASSERT_DELAY_MS, t -> {
                        if (dialog.isVisible()) ownedByGame(dialog);
                    });
                    again.setRepeats(false);
                    again.start();
                }
                Host.log("dialog \"%s\" %s", dialog.getTitle(), owned ? "is the game window's own" : "stays above every window");
            }
        });
        dialog.addWindowFocusListener(new java.awt.event.WindowAdapter() {
            @Override
            public void windowGainedFocus(WindowEvent e) {
                if (!dialog.isAlwaysOnTop()) ownedByGame(dialog);
            }
        });
        dialog.setVisible(true);
        dialog.toFront();
        focus.requestFocusInWindow();
        picture(dialog, game);
    }

    /**
     * With NB_DIALOG_PICTURE_DIR set (the gallery, the host's checks), the screen over the
     * game's window is written there once the dialog has been drawn, as "<title>.png".
     */
    private static void picture(JDialog dialog, int[] game) {
        String dir = java.lang.System.getenv("NB_DIALOG_PICTURE_DIR");
        if (dir == null || dir.isEmpty() || game == null || game[2] <= 0 || game[3] <= 0) return;
        javax.swing.Timer later = new javax.swing.Timer(PICTURE_DELAY_MS, e -> {
            if (!dialog.isVisible()) return;
            String name = dialog.getTitle().toLowerCase(java.util.Locale.ROOT).replaceAll("[^a-z0-9]+", "-");
            Path file = Paths.get(dir, name + ".png");
            try {
                java.awt.image.BufferedImage shot =
                    new java.awt.Robot().createScreenCapture(new java.awt.Rectangle(game[0], game[1], game[2], game[3]));
                Files.createDirectories(file.getParent());
                ImageIO.write(shot, "png", file.toFile());
                Host.log("dialog picture: %s", file);
            } catch (java.awt.AWTException | IOException | SecurityException e2) {
                Host.warn("cannot write the dialog picture %s: %s", file, e2);
            }
        });
        later.setRepeats(false);
        later.start();
    }

    /** The dialog made the game window's own; false (it stays above every window) when not. */
    private static boolean ownedByGame(JDialog dialog) {
        if (!Jawt.loaded) return false;
        try {
            return Engine.makeDialogOfGame(dialog);
        } catch (UnsatisfiedLinkError e) {
            return false;
        }
    }

    /** Centred over the game's window when its place is known, else on the screen. */
    private static void place(java.awt.Window window, int[] game) {
        if (game == null || game[2] <= 0 || game[3] <= 0) {
            window.setLocationRelativeTo(null);
            return;
        }
        window.setLocation(game[0] + (game[2] - window.getWidth()) / 2, game[1] + (game[3] - window.getHeight()) / 2);
    }

    private static int[] gameBounds() {
        try {
            return Engine.windowBounds();
        } catch (UnsatisfiedLinkError e) {
            return null; // the library is not loaded: no game window either
        }
    }

    // --- the game's font and icon --------------------------------------------------------------

    /** The game's font at the size; the desktop's sans-serif when the font file is missing. */
    static Font font(float size) {
        if (baseFont == null) baseFont = loadFont();
        return baseFont.deriveFont(size);
    }

    private static Font loadFont() {
        List<Path> candidates = new ArrayList<>();
        Path resource = findResource(FONT_FILE);
        if (resource != null) candidates.add(resource);
        candidates.add(Paths.get(DEBIAN_FONT));
        for (Path candidate : candidates) {
            if (!Files.isRegularFile(candidate)) continue;
            try {
                return Font.createFont(Font.TRUETYPE_FONT, candidate.toFile());
            } catch (FontFormatException | IOException e) {
                Host.warn("cannot read the font %s: %s", candidate, e);
            }
        }
        Host.warn("no %s found; the dialogs use the desktop's font", FONT_FILE);
        return new Font(Font.SANS_SERIF, Font.BOLD, 12);
    }

    /**
     * A file of the game's resources: in the folder NB_ASSET_DIR names, else in "assets"
     * beside the host's jar (the build tree and an installation alike); null when neither has it.
     */
    static Path findResource(String name) {
        List<Path> out = new ArrayList<>();
        String assets = java.lang.System.getenv("NB_ASSET_DIR");
        if (assets != null && !assets.isEmpty()) out.add(Paths.get(assets, name));
        Path jarDir = jarFolder();
        if (jarDir != null) out.add(jarDir.resolve("assets").resolve(name));
        for (Path candidate : out)
            if (Files.isRegularFile(candidate)) return candidate;
        return null;
    }

    /** The game's icon at every size found (for the window list and the header). */
    static List<Image> icons() {
        if (icons != null) return icons;
        icons = new ArrayList<>();
        Path jarDir = jarFolder();
        if (jarDir != null) {
            for (int size : ICON_SIZES) {
                String file = size + "x" + size + "/apps/numbrook.png";
                // The build tree keeps the icons beside the jar, an installation one folder up.
                for (Path theme : new Path[] {jarDir.resolve("icons/hicolor"), jarDir.resolve("../icons/hicolor")}) {
                    Path png = theme.resolve(file).normalize();
                    if (!Files.isRegularFile(png)) continue;
                    try {
                        Image image = ImageIO.read(png.toFile());
                        if (image != null) icons.add(image);
                    } catch (IOException e) {
                        Host.warn("cannot read the icon %s: %s", png, e);
                    }
                    break;
                }
            }
        }
        if (icons.isEmpty()) Host.warn("no icon of the game found beside %s", jarDir);
        return icons;
    }

    private static Image icon(int size) {
        Image best = null;
        for (Image image : icons())
            if (best == null || Math.abs(image.getWidth(null) - size) < Math.abs(best.getWidth(null) - size)) best = image;
        if (best == null) return null;
        return best.getWidth(null) == size ? best : best.getScaledInstance(size, size, Image.SCALE_SMOOTH);
    }

    private static Path jarFolder() {
        try {
            File jar = new File(Dialogs.class.getProtectionDomain().getCodeSource().getLocation().toURI());
            return jar.getParentFile() == null ? null : jar.getParentFile().toPath();
        } catch (URISyntaxException | SecurityException | NullPointerException e) {
            return null;
        }
    }

    /** A slim rounded thumb in the rim's colour and no arrows, like nothing stock. */
    private static final class ThinScrollBar extends javax.swing.plaf.basic.BasicScrollBarUI {
        @Override
        protected JButton createDecreaseButton(int orientation) {
            return noButton();
        }

        @Override
        protected JButton createIncreaseButton(int orientation) {
            return noButton();
        }

        private static JButton noButton() {
            JButton none = new JButton();
            none.setPreferredSize(new Dimension(0, 0));
            return none;
        }

        @Override
        protected void paintTrack(Graphics g, JComponent c, java.awt.Rectangle track) {}

        @Override
        protected void paintThumb(Graphics g, JComponent c, java.awt.Rectangle thumb) {
            Graphics2D g2 = (Graphics2D) g.create();
            g2.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
            g2.setColor(TEAL);
            g2.fillRoundRect(thumb.x + 1, thumb.y, thumb.width - 2, thumb.height, thumb.width - 2, thumb.width - 2);
            g2.dispose();
        }
    }

    /** A pill like the game's buttons: a face over a darker lip, the caption in the game's font. */
    private static final class PillButton extends JButton {
        private static final long serialVersionUID = 1L;
        private final boolean primary;

        PillButton(String label, boolean primary) {
            super(label);
            this.primary = primary;
            setFont(font(15));
            setForeground(primary ? Color.WHITE : TEAL);
            setContentAreaFilled(false);
            setBorderPainted(false);
            setFocusPainted(false);
            setOpaque(false);
            setBorder(BorderFactory.createEmptyBorder(8, 20, 11, 20));
        }

        @Override
        protected void paintComponent(Graphics g) {
            Graphics2D g2 = (Graphics2D) g.create();
            g2.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
            int w = getWidth(), h = getHeight();
            boolean down = getModel().isArmed() && getModel().isPressed();
            int lip = down ? 1 : 3;
            g2.setColor(primary ? TEAL_LIP : RIM);
            g2.fillRoundRect(0, 0, w, h, h, h);
            g2.setColor(primary ? TEAL : Color.WHITE);
            g2.fillRoundRect(0, down ? 2 : 0, w, h - lip - (down ? 2 : 0), h - lip, h - lip);
            if (isFocusOwner()) {
                g2.setColor(primary ? Color.WHITE : TEAL);
                g2.setStroke(new BasicStroke(1.5f));
                g2.drawRoundRect(3, 3 + (down ? 2 : 0), w - 7, h - lip - 7 - (down ? 2 : 0), h - 10, h - 10);
            }
            g2.dispose();
            super.paintComponent(g);
        }
    }
}
