"""Particle effects in the common particle-designer property-list format.

Each file names its texture (a white picture under resources/particles, tinted
by the particle colours) and also embeds it as gzip + base64 PNG data, so the
effect works from the file alone."""
import base64
import gzip
import io
import math
import plistlib

from common import out_path, surface, star_path, heart_path, rounded_rect

GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA = 1, 770, 771
ADD = (GL_SRC_ALPHA, GL_ONE)
NORMAL = (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA)


def tex_star(c, n):
    star_path(c, n / 2, n / 2 + 1, n * 0.48, n * 0.2, round_tips=0.2)
    c.set_source_rgb(1, 1, 1)
    c.fill()


def tex_sparkle(c, n):
    import cairo
    g = cairo.RadialGradient(n / 2, n / 2, 0, n / 2, n / 2, n / 2)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.25, 1, 1, 1, 0.8)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    c.set_source(g)
    c.paint()
    for a in (0, math.pi / 2):
        c.save()
        c.translate(n / 2, n / 2)
        c.rotate(a)
        c.scale(n * 0.5, n * 0.06)
        c.arc(0, 0, 1, 0, 2 * math.pi)
        c.restore()
        c.set_source_rgba(1, 1, 1, 0.9)
        c.fill()


def tex_heart(c, n):
    heart_path(c, n / 2, n / 2 + 1, n * 0.34)
    c.set_source_rgb(1, 1, 1)
    c.fill()


def tex_dot(c, n):
    import cairo
    g = cairo.RadialGradient(n / 2, n / 2, 0, n / 2, n / 2, n / 2)
    g.add_color_stop_rgba(0, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.5, 1, 1, 1, 0.6)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    c.set_source(g)
    c.paint()


def tex_confetti(c, n):
    rounded_rect(c, n * 0.25, n * 0.1, n * 0.5, n * 0.8, n * 0.12)
    c.set_source_rgb(1, 1, 1)
    c.fill()


def tex_hair(c, n):
    c.new_path()
    c.move_to(n * 0.5, n * 0.04)
    c.curve_to(n * 0.7, n * 0.3, n * 0.3, n * 0.6, n * 0.5, n * 0.96)
    c.set_source_rgb(1, 1, 1)
    c.set_line_width(n * 0.12)
    c.stroke()


def tex_petal(c, n):
    c.new_path()
    c.move_to(n / 2, n * 0.05)
    c.curve_to(n * 0.95, n * 0.3, n * 0.8, n * 0.85, n / 2, n * 0.95)
    c.curve_to(n * 0.2, n * 0.85, n * 0.05, n * 0.3, n / 2, n * 0.05)
    c.set_source_rgb(1, 1, 1)
    c.fill()


TEXTURES = {"star": tex_star, "sparkle": tex_sparkle, "heart": tex_heart, "dot": tex_dot,
            "confetti": tex_confetti, "hair": tex_hair, "petal": tex_petal}


def texture_png(kind, n=32):
    s, c = surface(n, n)
    TEXTURES[kind](c, n)
    buf = io.BytesIO()
    s.write_to_png(buf)
    return buf.getvalue()


def rgba(prefix, r, g, b, a):
    return {prefix + "Red": r, prefix + "Green": g, prefix + "Blue": b, prefix + "Alpha": a}


def effect(name, tex, **kw):
    """Defaults for a gentle gravity-mode emitter, then the effect's values."""
    d = dict(emitterType=0, maxParticles=40, duration=-1.0, angle=90.0, angleVariance=20.0,
             speed=60.0, speedVariance=20.0, gravityx=0.0, gravityy=0.0, radialAcceleration=0.0,
             radialAccelVariance=0.0, tangentialAcceleration=0.0, tangentialAccelVariance=0.0,
             particleLifespan=1.0, particleLifespanVariance=0.3, startParticleSize=32.0,
             startParticleSizeVariance=8.0, finishParticleSize=8.0, finishParticleSizeVariance=4.0,
             rotationStart=0.0, rotationStartVariance=0.0, rotationEnd=0.0, rotationEndVariance=0.0,
             sourcePositionx=0.0, sourcePositiony=0.0, sourcePositionVariancex=10.0,
             sourcePositionVariancey=10.0, maxRadius=100.0, maxRadiusVariance=0.0, minRadius=0.0,
             rotatePerSecond=0.0, rotatePerSecondVariance=0.0, positionType=0)
    d.update(rgba("startColor", 1.0, 1.0, 1.0, 1.0))
    d.update(rgba("startColorVariance", 0.0, 0.0, 0.0, 0.0))
    d.update(rgba("finishColor", 1.0, 1.0, 1.0, 0.0))
    d.update(rgba("finishColorVariance", 0.0, 0.0, 0.0, 0.0))
    blend = kw.pop("blend", ADD)
    for k in ("start", "startVar", "finish", "finishVar"):
        if k in kw:
            prefix = {"start": "startColor", "startVar": "startColorVariance",
                      "finish": "finishColor", "finishVar": "finishColorVariance"}[k]
            d.update(rgba(prefix, *kw.pop(k)))
    d.update(kw)
    d["blendFuncSource"], d["blendFuncDestination"] = blend
    for k, v in list(d.items()):
        if isinstance(v, int) and k not in ("emitterType", "maxParticles", "positionType",
                                             "blendFuncSource", "blendFuncDestination"):
            d[k] = float(v)
    png = texture_png(tex)
    texname = "particle_%s.png" % tex
    d["textureFileName"] = texname
    d["textureImageData"] = base64.b64encode(gzip.compress(png, 9, mtime=0)).decode("ascii")
    d["configName"] = name[:-6]
    with open(out_path("particles", name), "wb") as f:
        plistlib.dump(d, f, fmt=plistlib.FMT_XML, sort_keys=True)


def write_texture(kind):
    with open(out_path("particles", "particle_%s.png" % kind), "wb") as f:
        f.write(texture_png(kind))


PINKISH = (1.0, 0.6, 0.85, 1.0)
GOLDEN = (1.0, 0.9, 0.4, 1.0)


def all_effects():
    return {
        # twinkles around the home title, forever
        "home_logo.plist": ("sparkle", dict(maxParticles=30, angleVariance=180, speed=15,
                                             particleLifespan=1.4, sourcePositionVariancex=260,
                                             sourcePositionVariancey=90, startParticleSize=46,
                                             startParticleSizeVariance=16, finishParticleSize=6,
                                             start=(1, 1, 0.9, 1), startVar=(0, 0.1, 0.2, 0),
                                             finish=(1, 0.7, 0.9, 0))),
        # stars that say "tap me" over the play button
        "playTip.plist": ("star", dict(maxParticles=14, angleVariance=180, speed=40,
                                       particleLifespan=1.0, sourcePositionVariancex=70,
                                       sourcePositionVariancey=70, startParticleSize=30,
                                       finishParticleSize=4, rotationEnd=180,
                                       rotationEndVariance=90, start=GOLDEN,
                                       finish=(1, 0.6, 0.8, 0))),
        # the guide hint: a trail of small golden and pink twinkles behind the
        # moving emitter, thin enough that the button's label stays readable
        "guide.plist": ("sparkle", dict(maxParticles=18, angleVariance=180, speed=30,
                                        speedVariance=10, particleLifespan=0.5,
                                        particleLifespanVariance=0.15,
                                        sourcePositionVariancex=4, sourcePositionVariancey=4,
                                        startParticleSize=20, startParticleSizeVariance=6,
                                        finishParticleSize=4, rotationEnd=90,
                                        start=(1, 0.72, 0.1, 1), startVar=(0, 0.15, 0.4, 0),
                                        finish=(1, 0.35, 0.7, 0), positionType=0,
                                        blend=NORMAL)),
        "changePhoto.plist": ("heart", dict(maxParticles=40, duration=0.2, angleVariance=180,
                                            speed=170, speedVariance=60, gravityy=-250,
                                            particleLifespan=1.0, startParticleSize=30,
                                            finishParticleSize=12, start=PINKISH,
                                            startVar=(0, 0.3, 0.15, 0), finish=(1, 1, 1, 0))),
        # the spray's mist at the nozzle, moving with the pen
        "penwu.plist": ("dot", dict(maxParticles=40, angle=135, angleVariance=14, speed=130,
                                    speedVariance=30, particleLifespan=0.45,
                                    particleLifespanVariance=0.1, startParticleSize=14,
                                    finishParticleSize=46, sourcePositionVariancex=3,
                                    sourcePositionVariancey=3, start=(1, 1, 1, 0.75),
                                    finish=(1, 1, 1, 0), positionType=2, blend=NORMAL)),
        "changeMagicBangs.plist": ("star", dict(emitterType=1, maxParticles=60, duration=0.35,
                                                angleVariance=180, particleLifespan=0.9,
                                                maxRadius=170, maxRadiusVariance=30, minRadius=10,
                                                rotatePerSecond=120, startParticleSize=34,
                                                finishParticleSize=6, start=GOLDEN,
                                                startVar=(0, 0.3, 0.5, 0), finish=(1, 0.6, 1, 0))),
        # little strands falling from the scissors (the game sets the colours)
        "cutedhair.plist": ("hair", dict(maxParticles=40, duration=0.8, angle=270, angleVariance=50,
                                         speed=70, speedVariance=30, gravityy=-380,
                                         particleLifespan=1.0, startParticleSize=26,
                                         finishParticleSize=22, rotationStartVariance=180,
                                         rotationEnd=90, rotationEndVariance=180,
                                         sourcePositionVariancex=20, sourcePositionVariancey=6,
                                         start=(0.9, 0.7, 0.2, 1), finish=(0.9, 0.7, 0.2, 0.5),
                                         blend=NORMAL)),
        # sprinkled from the bottle out over the piece's side (the game turns it
        # round for a right-hand piece)
        "growedHair.plist": ("sparkle", dict(maxParticles=40, duration=0.8, angle=180,
                                             angleVariance=25, speed=110, speedVariance=30,
                                             gravityy=-90,
                                             particleLifespan=0.9, startParticleSize=36,
                                             finishParticleSize=6, sourcePositionVariancex=16,
                                             start=(0.6, 1, 0.7, 1), startVar=(0.3, 0, 0.3, 0),
                                             finish=(1, 1, 0.5, 0))),
        # celebration confetti when the look is done
        "done.plist": ("confetti", dict(maxParticles=160, duration=1.4, angle=90, angleVariance=60,
                                        speed=520, speedVariance=160, gravityy=-650,
                                        particleLifespan=2.6, particleLifespanVariance=0.6,
                                        startParticleSize=26, startParticleSizeVariance=8,
                                        finishParticleSize=22, rotationStartVariance=180,
                                        rotationEnd=360, rotationEndVariance=360,
                                        sourcePositionVariancex=120, sourcePositionVariancey=40,
                                        start=(0.6, 0.6, 0.6, 1), startVar=(0.4, 0.4, 0.4, 0),
                                        finish=(0.6, 0.6, 0.6, 0.6), finishVar=(0.4, 0.4, 0.4, 0),
                                        blend=NORMAL)),
        "win.plist": ("star", dict(maxParticles=120, duration=2.0, angleVariance=180, speed=330,
                                   speedVariance=120, gravityy=-260, particleLifespan=2.0,
                                   startParticleSize=36, startParticleSizeVariance=12,
                                   finishParticleSize=12, rotationEnd=360, rotationEndVariance=180,
                                   sourcePositionVariancex=60, start=GOLDEN,
                                   startVar=(0, 0.3, 0.6, 0), finish=(1, 0.6, 0.9, 0))),
        "lvlLock.plist": ("star", dict(maxParticles=50, duration=0.3, angleVariance=180, speed=220,
                                       speedVariance=60, gravityy=-200, particleLifespan=0.9,
                                       startParticleSize=32, finishParticleSize=6, start=GOLDEN,
                                       finish=(1, 1, 1, 0), sourcePositionVariancex=40,
                                       sourcePositionVariancey=40)),
        "openPhoto.plist": ("petal", dict(maxParticles=50, duration=1.0, angle=270,
                                          angleVariance=30, speed=90, speedVariance=30,
                                          gravityy=-60, particleLifespan=1.6, startParticleSize=26,
                                          finishParticleSize=18, rotationStartVariance=180,
                                          rotationEnd=180, rotationEndVariance=180,
                                          sourcePositionVariancex=220, sourcePositionVariancey=20,
                                          start=PINKISH, startVar=(0, 0.3, 0.15, 0),
                                          finish=(1, 0.8, 0.9, 0), blend=NORMAL)),
        "donePhoto.plist": ("heart", dict(emitterType=1, maxParticles=60, duration=0.3,
                                          angleVariance=180, particleLifespan=1.0, maxRadius=230,
                                          maxRadiusVariance=40, minRadius=20, rotatePerSecond=90,
                                          startParticleSize=34, finishParticleSize=10,
                                          start=PINKISH, startVar=(0, 0.3, 0.2, 0),
                                          finish=(1, 1, 0.6, 0))),
    }


def jobs():
    effects = all_effects()
    out = [(make, name) for name in sorted(effects)]
    out += [(write_texture, k) for k in sorted(TEXTURES)]
    return out


def make(name):
    tex, kw = all_effects()[name]
    effect(name, tex, **dict(kw))
