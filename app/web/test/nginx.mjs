// Runs Debian's nginx with the sample site configuration (app/web/nginx-site.conf) on 127.0.0.1 for the
// browser test: a configuration of its own in a temporary folder (pid, logs, temp paths), the sample's
// server block with its listen and root lines pointed at a free port and the site folder.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

export async function startNginx({ nginx = '/usr/sbin/nginx', site, sample, work }) {
  fs.mkdirSync(work, { recursive: true });
  const port = await freePort();
  const server = fs.readFileSync(sample, 'utf8')
    .replace(/^(\s*)listen\s+[^;]+;/m, `$1listen 127.0.0.1:${port};`)
    .replace(/^(\s*)root\s+[^;]+;/m, `$1root ${path.resolve(site)};`);
  const module = ['/usr/lib/nginx/modules/ngx_http_brotli_static_module.so'].find((m) => fs.existsSync(m));
  if (!module) throw new Error('nginx has no brotli_static module (scripts/setup installs libnginx-mod-http-brotli-static)');
  const conf = path.join(work, 'nginx.conf');
  // Started as root, nginx hands requests to workers of an unprivileged user, which may not read a site in a
  // private folder (a clone in a mktemp -d folder): the workers then stay the user who started the test.
  const user = process.getuid && process.getuid() === 0 ? 'user root;\n' : '';
  fs.writeFileSync(conf, `load_module ${module};
${user}daemon off;
worker_processes 1;
pid ${work}/nginx.pid;
error_log ${work}/error.log;
events { worker_connections 64; }
http {
  include /etc/nginx/mime.types;
  default_type application/octet-stream;
  log_format sent '$uri $body_bytes_sent';
  access_log ${work}/access.log sent;
  client_body_temp_path ${work}/body;
  proxy_temp_path ${work}/proxy;
  fastcgi_temp_path ${work}/fastcgi;
  uwsgi_temp_path ${work}/uwsgi;
  scgi_temp_path ${work}/scgi;
${server}
}
`);
  const child = spawn(nginx, ['-c', conf, '-p', work, '-e', `${work}/error.log`], { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  const url = `http://127.0.0.1:${port}/`;
  // Ready when it answers; an early exit is a configuration error.
  for (let i = 0; ; i++) {
    if (child.exitCode !== null) throw new Error(`nginx exited: ${stderr}${fs.readFileSync(`${work}/error.log`, 'utf8')}`);
    try {
      await fetch(url, { method: 'HEAD' });
      break;
    } catch {
      if (i > 200) throw new Error('nginx did not answer');
      await new Promise((r) => setTimeout(r, 25));
    }
  }
  return {
    url,
    // Body bytes sent per path so far, from the access log.
    sent() {
      const out = new Map();
      const log = path.join(work, 'access.log');
      for (const line of (fs.existsSync(log) ? fs.readFileSync(log, 'utf8') : '').split('\n')) {
        const [uri, bytes] = line.split(' ');
        if (uri) out.set(uri, (out.get(uri) || 0) + Number(bytes || 0));
      }
      return out;
    },
    stop() {
      return new Promise((resolve) => {
        if (child.exitCode !== null) return resolve();
        child.once('exit', resolve);
        child.kill('SIGQUIT');
      });
    },
  };
}
