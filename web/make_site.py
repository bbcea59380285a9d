#!/usr/bin/env python3
"""Publishes the built page into a folder of its own files only (cmake/Web.cmake runs it).

Each program and resource file is named by its contents (name.<hash>.ext), so a browser may
keep it for ever and the offline worker's cache tells versions apart; the page finds the
names in a table written into index.html. Beside them: the manifest, the icons made from the
application's SVG, the offline worker (sw.js) with the list of files to keep, and a gzip and
(when the brotli tool is given) a brotli copy of every file worth compressing.
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

# Built files the page loads, by their plain names.
PROGRAM = ['page.js', 'numbrook.js', 'numbrook.wasm']
PACKAGES = ['assets-core', 'assets-music', 'images-small', 'images-medium', 'assets-demo']
# Fetched on every start, whatever the screen (the music once the game is on screen): the
# worker keeps them at once. The image packages and the demos' font are kept once a page
# has asked for them.
ALWAYS = PROGRAM + ['assets-core.js', 'assets-core.data', 'assets-music.js', 'assets-music.data']
# Icons: (file, size, maskable). A maskable icon keeps its drawing inside the middle 80 %.
ICONS = [('icon-32.png', 32, False), ('apple-touch-icon.png', 180, False),
         ('icon-192.png', 192, False), ('icon-512.png', 512, False),
         ('icon-maskable-512.png', 512, True)]
COMPRESS = ('.html', '.js', '.wasm', '.data', '.webmanifest', '.svg', '.json')
BACKGROUND = '#d8e2e7'


def content_name(name, data):
    stem, ext = os.path.splitext(name)
    return '%s.%s%s' % (stem, hashlib.sha256(data).hexdigest()[:12], ext)


def render_icon(rsvg, svg, out, size, maskable):
    if not maskable:
        subprocess.run([rsvg, '-w', str(size), '-h', str(size), '-o', out, svg], check=True)
        return
    # The drawing at 80 % on the background colour, so a mask of any shape keeps it whole.
    inner = int(round(size * 0.8))
    with open(svg, encoding='utf-8') as f:
        text = f.read()
    body = text[text.index('<svg'):]
    body = body[body.index('>') + 1:body.rindex('</svg>')]
    pad = (size - inner) / 2
    wrapped = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
               '<rect width="%d" height="%d" fill="%s"/>'
               '<g transform="translate(%g %g) scale(%g)">%s</g></svg>'
               % (size, size, size, size, size, size, BACKGROUND, pad, pad, inner / 256.0, body))
    tmp = out + '.svg'
    with open(tmp, 'w', encoding='utf-8') as f:
        f.write(wrapped)
    try:
        subprocess.run([rsvg, '-w', str(size), '-h', str(size), '-o', out, tmp], check=True)
    finally:
        os.remove(tmp)


def compress(path, brotli):
    with open(path, 'rb') as f:
        data = f.read()
    with open(path + '.gz', 'wb') as f:
        # mtime 0: the same input gives the same bytes.
        f.write(gzip.compress(data, compresslevel=9, mtime=0))
    if brotli:
        subprocess.run([brotli, '--best', '--force', '--keep', '-o', path + '.br', path], check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('--build', required=True, help='the web build folder')
    ap.add_argument('--out', required=True, help='the folder to publish into (replaced)')
    ap.add_argument('--web', required=True, help='the sources of the page (web/)')
    ap.add_argument('--icon', required=True, help='the application icon, SVG')
    ap.add_argument('--rsvg', default='rsvg-convert')
    ap.add_argument('--brotli', default='', help='the brotli tool; empty: gzip only')
    args = ap.parse_args()

    out = args.out
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)

    names = {}
    built = PROGRAM + [p + ext for p in PACKAGES for ext in ('.js', '.data')]
    for name in built:
        src = os.path.join(args.build, name)
        if not os.path.isfile(src):
            sys.exit('make_site: %s is missing from %s' % (name, args.build))
        with open(src, 'rb') as f:
            data = f.read()
        names[name] = content_name(name, data)
        with open(os.path.join(out, names[name]), 'wb') as f:
            f.write(data)

    for name, size, maskable in ICONS:
        render_icon(args.rsvg, args.icon, os.path.join(out, name), size, maskable)
    shutil.copyfile(args.icon, os.path.join(out, 'icon.svg'))
    shutil.copyfile(os.path.join(args.web, 'manifest.webmanifest'), os.path.join(out, 'manifest.webmanifest'))
    # Kept for offline use beside the program: what the page itself links. The install
    # icons the browser fetches for itself when it installs the page.
    statics = ['manifest.webmanifest', 'icon.svg', 'icon-32.png', 'apple-touch-icon.png']

    # The worker's version is the whole set of contents: any change is a new version.
    version = hashlib.sha256(json.dumps(sorted(names.values())).encode()).hexdigest()[:12]
    names['sw.js'] = 'sw.js'  # its address stays, so that the browser finds its updates

    with open(os.path.join(args.build, 'index.html'), encoding='utf-8') as f:
        page = f.read()
    table = '<script>window.numbrookFiles = %s;</script>\n' % json.dumps(names, sort_keys=True)
    marker = '<script src="page.js"></script>'
    if marker not in page:
        sys.exit('make_site: index.html has no page.js script to replace')
    # What every start needs is asked for as the page is read, before its script decides
    # anything (web/page.js adds this screen's images).
    early = ''.join('<link rel="preload" href="%s" as="%s"%s>\n' % (names[n], kind, cors)
                    for n, kind, cors in (('numbrook.wasm', 'fetch', ' crossorigin'),
                                          ('assets-core.data', 'fetch', ' crossorigin'),
                                          ('numbrook.js', 'script', '')))
    if '</head>' not in page:
        sys.exit('make_site: index.html has no head to add the early requests to')
    page = page.replace('</head>', early + '</head>', 1)
    page = page.replace(marker, table + '<script src="%s"></script>' % names['page.js'])
    with open(os.path.join(out, 'index.html'), 'w', encoding='utf-8') as f:
        f.write(page)

    with open(os.path.join(args.web, 'sw.js'), encoding='utf-8') as f:
        worker = f.read()
    always = ['./'] + [names[n] for n in ALWAYS] + statics
    optional = sorted(names[n] for n in names if n not in ALWAYS and n != 'sw.js')
    worker = (worker.replace("'@VERSION@'", json.dumps(version))
              .replace("['@ALWAYS@']", json.dumps(always))
              .replace("['@OPTIONAL@']", json.dumps(optional)))
    if any(p in worker for p in ('@VERSION@', '@ALWAYS@', '@OPTIONAL@')):
        sys.exit('make_site: sw.js has a placeholder left')
    with open(os.path.join(out, 'sw.js'), 'w', encoding='utf-8') as f:
        f.write(worker)

    for name in sorted(os.listdir(out)):
        if name.endswith(COMPRESS):
            compress(os.path.join(out, name), args.brotli)


if __name__ == '__main__':
    main()
