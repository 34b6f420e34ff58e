#!/usr/bin/env python3
"""Makes the deployable site of the browser build (scripts/web runs it after linking).

    app/web/site.py --linked build/web-cmake/linked --crossroads build/release/app/crossroads/crossroads \
        --out build/web --work build/web-work

From the linked crossroads.js / crossroads.wasm and the assets folder it writes into --out:
  - crossroads.<hash>.{js,wasm}, crossroads.<hash>.data with its loader crossroads-data.<hash>.js: the data
    package holds only what the game loads (the demo scenes and their prefabs go into demo/, fetched only by a
    page asked for them with ?demo=1), with the two fonts cut down to the glyphs our texts use (every
    character of the assets' texts in all languages, Latin-1 and Latin Extended-A);
  - the title art of the loading screen and the icons 192 and 512, drawn by the engine (crossroads
    --screenshot of the scenes in app/web/art over the game's assets);
  - index.html (the loading screen and the file list of this build), manifest.webmanifest, sw.js (the
    service worker that keeps this build's files for offline play);
  - a .br and a .gz beside every file that compresses.
--work keeps the asset folders: game/ (what ships), test/ (game and demo, what the browser test compares
with natively, given to crossroads --assets).
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FILE_PACKAGER = '/usr/share/emscripten/tools/file_packager.py'

# What the game never loads: the sample and demo scenes (all of scenes/ but the start-up and clearing
# scenes), their prefabs and their input maps.
GAME_SCENES = {'Start.scene', 'ClearScene.scene'}
DEMO_DIRS = ['prefabs/demo', 'prefabs/gallery', 'prefabs/actions', 'input']
FONTS = ['fonts/DejaVuSans.ttf', 'fonts/DejaVuSans-Bold.ttf']
# Latin-1 and Latin Extended-A: names and numbers the player types or the game composes.
EXTRA_RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x2026, 0x2026), (0xFFFD, 0xFFFD)]
JSON_SUFFIXES = ('.scene', '.prefab', '.timeline', '.atlas', '.json', '.tone')
TEXT_SUFFIXES = ('.scene', '.prefab', '.json', '.timeline', '.atlas', '.txt', '.toml', '.input', '.tone')


def fail(message):
    print(f'site.py: {message}', file=sys.stderr)
    sys.exit(1)


def split_assets(assets, game, demo):
    """Copies assets into game/ (what ships) and demo/ (the rest)."""
    for folder in (game, demo):
        shutil.rmtree(folder, ignore_errors=True)
    for dirpath, _, files in os.walk(assets):
        rel_dir = os.path.relpath(dirpath, assets)
        for name in files:
            rel = os.path.normpath(os.path.join(rel_dir, name))
            is_demo = any(rel == d or rel.startswith(d + '/') for d in DEMO_DIRS) or (
                rel.startswith('scenes/') and name not in GAME_SCENES)
            target = os.path.join(demo if is_demo else game, rel)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(os.path.join(dirpath, name), target)


def minify_jsonc(text):
    """The data file without comments and layout (the game's reader takes JSON with comments)."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            i = n if j < 0 else j + 2
        elif c in ' \t\r\n':
            i += 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def minify_data(folder):
    """Minifies the JSON data files in place; a file that is not plain JSON once minified stays as it is."""
    for dirpath, _, files in os.walk(folder):
        for name in files:
            if not name.endswith(JSON_SUFFIXES):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding='utf-8') as f:
                text = f.read()
            small = minify_jsonc(text)
            try:
                json.loads(small)
            except ValueError:
                continue
            with open(path, 'w', encoding='utf-8') as f:
                f.write(small)


def used_characters(assets):
    chars = set()
    for dirpath, _, files in os.walk(assets):
        for name in files:
            if name.endswith(TEXT_SUFFIXES):
                with open(os.path.join(dirpath, name), encoding='utf-8', errors='ignore') as f:
                    chars.update(f.read())
    for low, high in EXTRA_RANGES:
        chars.update(chr(c) for c in range(low, high + 1))
    return sorted(c for c in chars if ord(c) >= 0x20)


def subset_fonts(assets, targets, work):
    """Cuts each font down to the characters the texts use (the same files for every target folder)."""
    text_file = os.path.join(work, 'glyphs.txt')
    with open(text_file, 'w', encoding='utf-8') as f:
        f.write(''.join(used_characters(assets)))
    for font in FONTS:
        cut = os.path.join(work, os.path.basename(font))
        subprocess.run(['pyftsubset', os.path.join(assets, font), f'--text-file={text_file}',
                        f'--output-file={cut}', '--layout-features=*', '--no-hinting', '--desubroutinize',
                        '--name-IDs=*', '--notdef-outline'], check=True)
        for target in targets:
            shutil.copy2(cut, os.path.join(target, font))


def package(folder, site, data, loader):
    """A data package of folder (mounted as /assets) and its loader, named relative to the site."""
    subprocess.run([sys.executable, FILE_PACKAGER, data, '--preload', f'{folder}@/assets',
                    f'--js-output={loader}', '--no-force'], check=True, cwd=site, stdout=subprocess.DEVNULL)


def render_art(crossroads, game_assets, work):
    """The title art and the icons: scenes of app/web/art drawn by the engine over the game's assets."""
    art_assets = os.path.join(work, 'art-assets')
    shutil.rmtree(art_assets, ignore_errors=True)
    shutil.copytree(game_assets, art_assets)
    os.makedirs(os.path.join(art_assets, 'scenes'), exist_ok=True)
    for name in ('WebTitle.scene', 'WebIcon.scene'):
        shutil.copy2(os.path.join(HERE, 'art', name), os.path.join(art_assets, 'scenes', name))
    shots = {'title.png': ('scenes/WebTitle', 540, 300), 'icon-512.png': ('scenes/WebIcon', 512, 512),
             'icon-192.png': ('scenes/WebIcon', 192, 192)}
    out = {}
    with tempfile.TemporaryDirectory() as data_dir:
        for name, (scene, width, height) in shots.items():
            path = os.path.join(work, name)
            result = subprocess.run([crossroads, '--headless', '--assets', art_assets, '--data-dir', data_dir,
                                     '--scene', scene, '--frames', '3', '--width', str(width), '--height',
                                     str(height), '--screenshot', path], capture_output=True, text=True)
            if result.returncode != 0:
                fail(f'drawing {name} failed:\n{result.stderr[-2000:]}')
            out[name] = path
    return out


def hashed_name(path, name):
    with open(path, 'rb') as f:
        digest = hashlib.sha256(f.read()).hexdigest()[:12]
    stem, ext = os.path.splitext(name)
    return f'{stem}.{digest}{ext}'


def compress(path):
    """Writes path.br and path.gz when they are smaller than the file."""
    with open(path, 'rb') as f:
        raw = f.read()
    gz = gzip.compress(raw, compresslevel=9, mtime=0)
    if len(gz) < len(raw):
        with open(path + '.gz', 'wb') as f:
            f.write(gz)
    br = subprocess.run(['brotli', '-c', '-q', '11', path], check=True, capture_output=True).stdout
    if len(br) < len(raw):
        with open(path + '.br', 'wb') as f:
            f.write(br)


def fill(template, values):
    with open(os.path.join(HERE, template), encoding='utf-8') as f:
        text = f.read()
    for key, value in values.items():
        text = text.replace('%' + key + '%', value)
    return text


def main():
    parser = argparse.ArgumentParser(description='Makes the deployable site of the browser build.')
    parser.add_argument('--linked', required=True, help='the folder with the linked crossroads.js/.wasm')
    parser.add_argument('--crossroads', required=True, help='the native game (draws the icons and title)')
    parser.add_argument('--out', required=True, help='the site folder (replaced)')
    parser.add_argument('--work', required=True, help='a folder for the asset folders and art')
    parser.add_argument('--assets', default=os.path.join(ROOT, 'assets'))
    args = parser.parse_args()
    for f in ('crossroads.js', 'crossroads.wasm'):
        if not os.path.isfile(os.path.join(args.linked, f)):
            fail(f'{f} is not in {args.linked} (link the browser build first)')
    for tool, package_name in (('pyftsubset', 'fonttools'), ('brotli', 'brotli')):
        if not shutil.which(tool):
            fail(f'{tool} is missing (scripts/setup installs the Debian package {package_name})')
    if not os.path.isfile(FILE_PACKAGER):
        fail(f'{FILE_PACKAGER} is missing (scripts/setup installs emscripten)')
    if not os.access(args.crossroads, os.X_OK):
        fail(f'{args.crossroads} is not the native game (build the release preset first)')

    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    game, demo, test = (os.path.join(work, n) for n in ('game', 'demo', 'test'))
    split_assets(args.assets, game, demo)
    minify_data(game)
    minify_data(demo)
    shutil.rmtree(test, ignore_errors=True)
    shutil.copytree(game, test)
    shutil.copytree(demo, test, dirs_exist_ok=True)
    subset_fonts(args.assets, [game, test], work)

    out = os.path.abspath(args.out)
    staging = out + '.new'
    shutil.rmtree(staging, ignore_errors=True)
    os.makedirs(os.path.join(staging, 'demo'))
    package(game, staging, 'crossroads.data', 'crossroads-data.js')
    package(demo, staging, 'demo/demo.data', 'demo/demo-data.js')
    for f in ('crossroads.js', 'crossroads.wasm'):
        shutil.copy2(os.path.join(args.linked, f), os.path.join(staging, f))
    art = render_art(args.crossroads, game, work)
    for name, path in art.items():
        shutil.copy2(path, os.path.join(staging, name))

    # Content-hashed names: a file's name changes with its bytes, so it can be cached for good.
    files = {}
    for name in ['crossroads.js', 'crossroads.wasm', 'crossroads.data', 'crossroads-data.js', *art,
                 'demo/demo.data', 'demo/demo-data.js']:
        path = os.path.join(staging, name)
        new = hashed_name(path, name)
        os.rename(path, os.path.join(staging, new))
        files[name] = {'url': new, 'size': os.path.getsize(os.path.join(staging, new))}
    build_id = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:12]
    # What a first visit loads (the service worker keeps these); the demo package stays out.
    core = ['crossroads.js', 'crossroads.wasm', 'crossroads.data', 'crossroads-data.js', 'title.png',
            'icon-192.png', 'icon-512.png']
    build = {'id': build_id, 'files': files}

    manifest = {
        'name': 'Crossroads', 'short_name': 'Crossroads', 'id': './', 'start_url': './', 'scope': './',
        'display': 'standalone', 'orientation': 'portrait', 'background_color': '#0f172a',
        'theme_color': '#0f172a', 'description': 'Pick the right way at every crossroads.',
        'icons': [{'src': files[f'icon-{s}.png']['url'], 'sizes': f'{s}x{s}', 'type': 'image/png',
                   'purpose': 'any'} for s in (192, 512)]}
    # The page's settings: no endpoint, so nothing is sent until the deployment names its own.
    with open(os.path.join(staging, 'crossroads-config.json'), 'w', encoding='utf-8') as f:
        json.dump({'tracker': {'base_url': ''}, 'attribution': {'callback_host': ''}}, f, indent=1)
    with open(os.path.join(staging, 'manifest.webmanifest'), 'w', encoding='utf-8') as f:
        json.dump(manifest, f, indent=1)
    with open(os.path.join(staging, 'index.html'), 'w', encoding='utf-8') as f:
        f.write(fill('index.html', {'BUILD': json.dumps(build, separators=(',', ':')),
                                    'TITLE': files['title.png']['url'], 'ICON': files['icon-192.png']['url']}))
    precache = ['./', 'manifest.webmanifest'] + [files[n]['url'] for n in core]
    with open(os.path.join(staging, 'sw.js'), 'w', encoding='utf-8') as f:
        f.write(fill('sw.js', {'BUILD_ID': build_id, 'FILES': json.dumps(precache)}))

    for dirpath, _, names in os.walk(staging):
        for name in names:
            if not name.endswith(('.br', '.gz', '.png')):
                compress(os.path.join(dirpath, name))
    shutil.rmtree(out, ignore_errors=True)
    os.rename(staging, out)

    def transfer(name):
        path = os.path.join(out, files[name]['url'])
        return os.path.getsize(path + '.br') if os.path.exists(path + '.br') else os.path.getsize(path)
    total = sum(transfer(n) for n in core)
    print(f'site.py: {out}: build {build_id}; first visit {total / 1e6:.3f} MB with brotli (' +
          ', '.join(f'{n} {transfer(n) / 1e3:.0f} kB' for n in core) + ')')


if __name__ == '__main__':
    main()
