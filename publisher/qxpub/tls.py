"""Local certificate authority and the one server certificate, made with the
openssl command and kept in DATA/tls/."""

import fcntl
import os
import shutil
import ssl
import subprocess
import tempfile

CONTENT_HOSTS = 20  # dl0 .. dl19: ten servers with two hosts each

SERVER_NAMES = (["app.localhost", "www.localhost", "localhost"]
                + ["dl%d.localhost" % n for n in range(CONTENT_HOSTS)])

CA_DAYS = 3650
LEAF_DAYS = 825
# Renew the leaf well before it runs out, so a kept data folder never
# serves an expired certificate in the middle of a test run.
RENEW_BEFORE_SECONDS = 30 * 86400


class TlsFiles:
    def __init__(self, folder):
        self.folder = os.path.abspath(folder)
        self.ca = os.path.join(self.folder, "ca.pem")
        self.ca_key = os.path.join(self.folder, "ca.key")
        self.cert = os.path.join(self.folder, "server.pem")
        self.key = os.path.join(self.folder, "server.key")

    def ensure(self):
        """Make the files when missing or near expiry. Safe against several
        processes sharing one data folder."""
        os.makedirs(self.folder, exist_ok=True)
        with open(os.path.join(self.folder, ".lock"), "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            if not self._usable():
                self._make()
        return self

    def server_context(self):
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.minimum_version = ssl.TLSVersion.TLSv1_2
        ctx.load_cert_chain(self.cert, self.key)
        return ctx

    def client_context(self):
        ctx = ssl.create_default_context(cafile=self.ca)
        return ctx

    def _usable(self):
        for path in (self.ca, self.cert, self.key):
            if not os.path.isfile(path):
                return False
        check = subprocess.run(
            ["openssl", "x509", "-in", self.cert, "-noout", "-checkend",
             str(RENEW_BEFORE_SECONDS)],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if check.returncode != 0:
            return False
        text = subprocess.run(
            ["openssl", "x509", "-in", self.cert, "-noout", "-ext",
             "subjectAltName"], capture_output=True, text=True).stdout
        return all(("DNS:" + name) in text for name in SERVER_NAMES)

    def _make(self):
        work = tempfile.mkdtemp(prefix=".tls-", dir=self.folder)
        try:
            self._make_in(work)
            # The key files move first, the CA last: a reader that finds
            # ca.pem finds a matching chain.
            for name in ("server.key", "server.pem", "ca.key", "ca.pem"):
                os.replace(os.path.join(work, name),
                           os.path.join(self.folder, name))
        finally:
            shutil.rmtree(work, ignore_errors=True)

    @staticmethod
    def _make_in(work):
        def run(*args):
            subprocess.run(["openssl"] + list(args), cwd=work, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

        run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256",
            "-days", str(CA_DAYS),
            "-keyout", "ca.key", "-out", "ca.pem",
            "-subj", "/O=Quorvex stand-in publisher/CN=Quorvex Local CA",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign",
            "-addext", "subjectKeyIdentifier=hash")
        run("req", "-new", "-newkey", "rsa:2048", "-nodes", "-sha256",
            "-keyout", "server.key", "-out", "server.csr",
            "-subj", "/O=Quorvex stand-in publisher/CN=localhost")
        alt = ",".join(["DNS:" + n for n in SERVER_NAMES]
                       + ["IP:127.0.0.1", "IP:::1"])
        with open(os.path.join(work, "leaf.ext"), "w") as ext:
            ext.write("basicConstraints=critical,CA:FALSE\n"
                      "keyUsage=critical,digitalSignature,keyEncipherment\n"
                      "extendedKeyUsage=serverAuth\n"
                      "subjectKeyIdentifier=hash\n"
                      "authorityKeyIdentifier=keyid,issuer\n"
                      "subjectAltName=" + alt + "\n")
        run("x509", "-req", "-in", "server.csr", "-sha256",
            "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-days", str(LEAF_DAYS), "-extfile", "leaf.ext",
            "-out", "server.pem")
        for name in ("ca.key", "server.key"):
            os.chmod(os.path.join(work, name), 0o600)
