"""Shared helpers for the model scripts, run inside Blender (`blender -b -P scripts/art/X.py -- OUT`).

Axes: Blender is Z-up; its glTF exporter turns that into glTF's Y-up with Blender's -Y as the
model's front (+Z in glTF and in the game). So model every vehicle with its nose towards -Y and
its right side towards -X, standing on z = 0 unless the script says otherwise.

Each helper makes one mesh object; parent it with `parent(child, node)` so the exported node
tree is the tree the game shows (names are kept, so prefabs can reach "Chassis/Body/Stickers").
Materials are looked up by name with `material(name, ...)`, so parts that share a name share one
glTF material, which a prefab can replace by that name.
"""
import math
import os
import sys

import bmesh
import bpy


def out_dir():
    """The folder given after `--` on Blender's command line, else content/models."""
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if argv:
        return argv[0]
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "models")


def reset():
    """An empty scene, the same on every run."""
    bpy.ops.wm.read_factory_settings(use_empty=True)


def material(name, color=(0.8, 0.8, 0.8, 1.0), metallic=0.0, roughness=0.6, emission=None,
             alpha_blend=False):
    """The material `name`, made on first use with a Principled BSDF of these values."""
    m = bpy.data.materials.get(name)
    if m is not None:
        return m
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = color
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    if emission is not None:
        bsdf.inputs["Emission"].default_value = (*emission[:3], 1.0)
        bsdf.inputs["Emission Strength"].default_value = emission[3] if len(emission) > 3 else 1.0
    if alpha_blend:
        m.blend_method = "BLEND"
        bsdf.inputs["Alpha"].default_value = color[3]
    return m


def _object_from_bmesh(name, bm, mat):
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    ob = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(ob)
    if mat is not None:
        me.materials.append(mat)
    return ob


def empty(name, location=(0, 0, 0)):
    """A node without a mesh (a group such as "Stickers")."""
    ob = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(ob)
    ob.location = location
    return ob


def parent(child, node):
    """Puts `child` under `node`, keeping where it is in the world."""
    child.parent = node
    child.matrix_parent_inverse = node.matrix_world.inverted()
    return child


def box(name, size, location=(0, 0, 0), mat=None, bevel=0.0, segments=2):
    """A box of `size` (x, y, z) centred on `location`, its edges rounded by `bevel` metres."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    for v in bm.verts:
        v.co.x *= size[0]
        v.co.y *= size[1]
        v.co.z *= size[2]
    if bevel > 0:
        bmesh.ops.bevel(bm, geom=list(bm.edges), offset=bevel, segments=segments, affect="EDGES",
                        profile=0.5)
    ob = _object_from_bmesh(name, bm, mat)
    ob.location = location
    return ob


def cylinder(name, radius, depth, location=(0, 0, 0), mat=None, segments=16, axis="Z"):
    """A closed cylinder along `axis` ("X", "Y" or "Z")."""
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, segments=segments, radius1=radius, radius2=radius,
                          depth=depth)
    if axis == "X":
        bmesh.ops.rotate(bm, verts=bm.verts, matrix=_rot(0, math.pi / 2, 0))
    elif axis == "Y":
        bmesh.ops.rotate(bm, verts=bm.verts, matrix=_rot(math.pi / 2, 0, 0))
    ob = _object_from_bmesh(name, bm, mat)
    ob.location = location
    return ob


def _rot(x, y, z):
    from mathutils import Euler
    return Euler((x, y, z)).to_matrix()


def smooth(ob, angle_deg=40.0):
    """Smooth shading with edges sharper than `angle_deg` kept sharp."""
    me = ob.data
    for p in me.polygons:
        p.use_smooth = True
    me.use_auto_smooth = True
    me.auto_smooth_angle = math.radians(angle_deg)
    return ob


def triangle_count(objects=None):
    objs = objects if objects is not None else [o for o in bpy.data.objects if o.type == "MESH"]
    return sum(sum(len(p.vertices) - 2 for p in o.data.polygons) for o in objs)


def export(file_name):
    """Writes the whole scene as `file_name` (.glb) into the output folder, Y up, with normals and
    UVs, no cameras, lights or animation, and prints its triangle count."""
    folder = out_dir()
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, file_name)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_yup=True,
                              export_apply=True, export_texcoords=True, export_normals=True,
                              export_cameras=False, export_lights=False, export_animations=False,
                              export_extras=False)
    print("wrote %s (%d triangles)" % (path, triangle_count()))


# ---------------------------------------------------------------------------------------------
# Vehicle parts: joined meshes, swept tubes, extruded side profiles, wheels, decals
# ---------------------------------------------------------------------------------------------

def join(name, parts):
    """One mesh object `name` made of `parts` (their material slots merged), at the first part's
    place; the other part objects are removed."""
    parts = [p for p in parts if p is not None]
    target = parts[0]
    with bpy.context.temp_override(active_object=target, object=target, selected_objects=parts,
                                   selected_editable_objects=parts):
        bpy.ops.object.join()
    target.name = name
    target.data.name = name
    return target


def place(ob, location=None, rotation=None):
    """Sets an object's location and rotation (Euler XYZ in degrees)."""
    if location is not None:
        ob.location = location
    if rotation is not None:
        ob.rotation_euler = tuple(math.radians(a) for a in rotation)
    return ob


def tube(name, points, radius, mat=None, segments=8, closed=False, caps=True):
    """A round tube through `points` (a frame rail, a bar, a roll cage hoop); each corner is
    mitred so bends keep the tube's thickness."""
    from mathutils import Vector
    pts = [Vector(p) for p in points]
    n = len(pts)
    bm = bmesh.new()
    rings = []
    ref = None
    for i, p in enumerate(pts):
        has_prev = closed or i > 0
        has_next = closed or i < n - 1
        d0 = (p - pts[i - 1]).normalized() if has_prev else None
        d1 = (pts[(i + 1) % n] - p).normalized() if has_next else None
        t = (d0 + d1 if d0 is not None and d1 is not None else (d0 if d1 is None else d1)).normalized()
        if ref is None:
            ref = Vector((0, 0, 1)) if abs(t.z) < 0.9 else Vector((1, 0, 0))
        side = t.cross(ref).normalized()
        up = side.cross(t).normalized()
        ref = up
        miter = None
        if d0 is not None and d1 is not None and (d1 - d0).length > 1e-5:
            bend = (d1 - d0).normalized()
            miter = (bend, 1.0 / max(t.dot(d0), 0.35))
        ring = []
        for k in range(segments):
            ang = 2 * math.pi * k / segments
            off = (side * math.cos(ang) + up * math.sin(ang)) * radius
            if miter is not None:
                off = off + miter[0] * off.dot(miter[0]) * (miter[1] - 1.0)
            ring.append(bm.verts.new(p + off))
        rings.append(ring)
    count = n if closed else n - 1
    for i in range(count):
        r0, r1 = rings[i], rings[(i + 1) % n]
        for k in range(segments):
            bm.faces.new((r0[k], r0[(k + 1) % segments], r1[(k + 1) % segments], r1[k]))
    if caps and not closed:
        bm.faces.new(list(reversed(rings[0])))
        bm.faces.new(rings[-1])
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    ob = _object_from_bmesh(name, bm, mat)
    return smooth(ob, 60.0)


def profile_panel(name, profile, width, mat=None, x=0.0, bevel=0.02, segments=2, taper=1.0):
    """A panel extruded across x from its side outline `profile` (a list of (y, z) points going
    round the outline), `width` wide and centred on `x`; `taper` < 1 narrows its top (z above the
    outline's middle) for a rounded, wedge-like body. Edges rounded by `bevel`."""
    from mathutils import Vector
    bm = bmesh.new()
    zs = [p[1] for p in profile]
    zmin, zmax = min(zs), max(zs)
    loops = []
    for sx in (-1, 1):
        loop = []
        for (y, z) in profile:
            f = (z - zmin) / (zmax - zmin) if zmax > zmin else 0.0
            half = width / 2 * (1.0 + (taper - 1.0) * f)
            loop.append(bm.verts.new(Vector((x + sx * half, y, z))))
        loops.append(loop)
    n = len(profile)
    bm.faces.new(loops[0])
    bm.faces.new(list(reversed(loops[1])))
    for i in range(n):
        j = (i + 1) % n
        bm.faces.new((loops[0][i], loops[0][j], loops[1][j], loops[1][i]))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    if bevel > 0:
        bmesh.ops.bevel(bm, geom=list(bm.edges), offset=bevel, segments=segments, affect="EDGES",
                        profile=0.5, clamp_overlap=True)
    bmesh.ops.triangulate(bm, faces=[f for f in bm.faces if len(f.verts) > 4])
    ob = _object_from_bmesh(name, bm, mat)
    return smooth(ob, 35.0)


def lathe(bm, profile, segments, uv_layer=None, v_of=None, axis_sign=1.0, mat_index=0):
    """Turns `profile` (a list of (r, x) points) round the X axis into bm: ring k at angle
    2*pi*k/segments. UV u runs once round (0..1), v is `v_of[i]` for profile point i. Returns the
    rings. `axis_sign` -1 mirrors the part across x = 0 (the wheel on the other side)."""
    from mathutils import Vector
    rings = []
    for k in range(segments + 1):
        ang = 2 * math.pi * k / segments
        c, s = math.cos(ang), math.sin(ang)
        if k == segments:
            rings.append(rings[0])
            break
        rings.append([bm.verts.new(Vector((axis_sign * x, r * c, r * s))) for (r, x) in profile])
    for k in range(segments):
        r0, r1 = rings[k], rings[k + 1]
        for i in range(len(profile) - 1):
            quad = (r0[i], r1[i], r1[i + 1], r0[i + 1])
            if len(set(quad)) < 4:
                continue
            f = bm.faces.new(quad if axis_sign > 0 else tuple(reversed(quad)))
            f.material_index = mat_index
            if uv_layer is not None:
                u0, u1 = k / segments, (k + 1) / segments
                uvs = ((u0, v_of[i]), (u1, v_of[i]), (u1, v_of[i + 1]), (u0, v_of[i + 1]))
                if axis_sign < 0:
                    uvs = tuple(reversed(uvs))
                for loop, uv in zip(f.loops, uvs):
                    loop[uv_layer].uv = uv
    return rings


def wheel(name, radius=0.35, width=0.3, side=1.0, tyre="Tyre", rim="Rim", style="spokes",
          segments=20, rim_color=(0.75, 0.76, 0.78, 1.0), knobs=0.0):
    """A wheel centred on its node, axle along X; `side` +1 puts the rim's face towards +X
    (the left wheels), -1 towards -X. The tyre (material `tyre`) has a rounded tread and walls,
    its UV u once round the tyre and v across it (0 at the inner wall, 1 at the outer); the rim
    (material `rim`) is a dished barrel with a hub and `style` "spokes", "dish" or "star".
    `knobs` > 0 gives the tread square knobs that far out (off-road tyres)."""
    from mathutils import Vector
    tyre_mat = material(tyre, (0.08, 0.08, 0.09, 1.0), roughness=0.9)
    rim_mat = material(rim, rim_color, metallic=0.8, roughness=0.35)
    bm = bmesh.new()
    uv = bm.loops.layers.uv.new("UVMap")
    hw = width / 2
    inner = radius * 0.62
    outer, radius = radius, radius - 0.8 * knobs  # knobs stand out to the wheel's full radius
    # tyre cross-section from the inner bead round the tread to the outer bead
    prof, vs = [], []
    steps = 5 if knobs > 0 else 7  # knobs hide the crown's curve
    for i in range(steps + 1):
        t = i / steps
        ang = math.pi * (t - 0.5)  # -90..90 degrees over the crown
        # a squarish crown: the shoulder rounds over its outer 30 %
        x = hw * math.copysign(abs(math.sin(ang)) ** 0.6, ang)
        r = inner + (radius - inner) * (abs(math.cos(ang)) ** 0.35)
        prof.append((r, x))
        vs.append(t)
    lathe(bm, prof, segments, uv, vs, axis_sign=side, mat_index=0)
    # the tread faces away from the middle of the tyre's cross-section
    mid = (inner + radius) / 2
    for f in bm.faces:
        c = f.calc_center_median()
        r = math.hypot(c.y, c.z)
        radial = Vector((0.0, c.y / r, c.z / r)) if r > 1e-6 else Vector((0, 0, 1))
        away = Vector((c.x, 0.0, 0.0)) + radial * (r - mid)
        f.normal_update()
        if f.normal.dot(away) < 0:
            f.normal_flip()
    boxes = []
    if knobs > 0:
        # raised blocks on the crown, alternating left and right of the centre line
        nk = segments
        for k in range(nk):
            ang = 2 * math.pi * (k + 0.5) / nk
            off = 0.22 if k % 2 else -0.22
            cx = off * width
            size = (width * 0.34, 2 * math.pi * radius / nk * 0.55, knobs)
            res = bmesh.ops.create_cube(bm, size=1.0)
            vv = res["verts"]
            for v in vv:
                v.co.x = v.co.x * size[0] + side * cx
                v.co.y *= size[1]
                v.co.z = v.co.z * size[2] + outer - knobs * 0.5
                y, z = v.co.y, v.co.z
                c, s = math.cos(ang), math.sin(ang)
                v.co.y, v.co.z = y * s + z * c, -y * c + z * s
            # the knob's underside sits inside the tread: drop it
            faces = {f for v in vv for f in v.link_faces}
            bottom = [f for f in faces if math.hypot(*f.calc_center_median().yz) < outer - knobs * 0.9]
            bmesh.ops.delete(bm, geom=bottom, context="FACES_ONLY")
            boxes.extend({f for v in vv for f in v.link_faces})
            for f in {f for v in vv for f in v.link_faces}:
                f.material_index = 0
                for loop in f.loops:
                    loop[uv].uv = (ang / (2 * math.pi), 0.5 + (loop.vert.co.x * side) / width)
    # rim: a barrel inside the beads, a lip on the outer face, a hub and spokes or a dished disc
    barrel = [(inner * 0.97, -hw * 0.8), (inner * 0.97, hw * 0.75), (inner * 1.03, hw * 0.85),
              (inner * 0.93, hw * 0.85)]
    lathe(bm, barrel, segments, axis_sign=side, mat_index=1)
    face = hw * 0.35  # where the spokes meet the barrel, a little outboard of the middle
    hub = [(0.0, hw * 0.6), (radius * 0.1, hw * 0.58), (radius * 0.2, face + 0.01),
           (radius * 0.2, -hw * 0.3)]
    lathe(bm, hub, 10, axis_sign=side, mat_index=1)
    if style == "dish":
        disc = [(radius * 0.2, face + 0.01), (inner * 0.93, face - 0.01)]
        lathe(bm, disc, segments, axis_sign=side, mat_index=1)
    count = {"spokes": 6, "dish": 5, "star": 5}[style]
    for k in range(count):
        ang = 2 * math.pi * (k + 0.5) / count
        r0 = radius * 0.16
        length = inner * 0.94 - r0
        w = 0.045 if style == "spokes" else (0.09 if style == "star" else 0.03)
        res = bmesh.ops.create_cube(bm, size=1.0)
        for v in res["verts"]:
            t = v.co.z + 0.5
            v.co.x = side * (face + v.co.x * 0.03 + (0.015 if style == "dish" else 0.0))
            v.co.y = v.co.y * w * (1.0 - (0.45 if style == "star" else 0.15) * t)
            v.co.z = r0 + t * length
            y, z = v.co.y, v.co.z
            c, sn = math.cos(ang), math.sin(ang)
            v.co.y, v.co.z = y * c - z * sn, y * sn + z * c
        boxes.extend({f for v in res["verts"] for f in v.link_faces})
        for f in {f for v in res["verts"] for f in v.link_faces}:
            f.material_index = 1
    bmesh.ops.recalc_face_normals(bm, faces=boxes)
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    me.materials.append(tyre_mat)
    me.materials.append(rim_mat)
    ob = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(ob)
    return smooth(ob, 50.0)


def decal(name, surface, patches, mat, lift=0.004, grid=(6, 3)):
    """A thin sticker lying on `surface` (a mesh object): each patch is (centre, u_axis, v_axis,
    size_u, size_v, direction) in world space; a grid of points across the patch is cast along
    `direction` onto the surface and lifted `lift` metres off it along the surface's normal.
    UVs run 0..1 across each patch (u along u_axis, v along v_axis). Points whose ray misses the
    surface go to the nearest point of it."""
    from mathutils import Vector
    inv = surface.matrix_world.inverted()
    nm = surface.matrix_world.to_3x3()
    bm = bmesh.new()
    uv = bm.loops.layers.uv.new("UVMap")
    nu, nv = grid
    for (centre, ua, va, su, sv, direction) in patches:
        c, ua, va, d = Vector(centre), Vector(ua).normalized(), Vector(va).normalized(), Vector(direction).normalized()
        verts = []
        for j in range(nv + 1):
            row = []
            for i in range(nu + 1):
                p = c + ua * (su * (i / nu - 0.5)) + va * (sv * (j / nv - 0.5))
                origin = inv @ (p - d * 3.0)
                hit, loc, normal, _ = surface.ray_cast(origin, (inv.to_3x3() @ d).normalized(), distance=6.0)
                if not hit:  # past the panel's edge: wrap onto the nearest part of it
                    hit, loc, normal, _ = surface.closest_point_on_mesh(inv @ p)
                if hit:
                    wn = (nm @ normal).normalized()
                    q = surface.matrix_world @ loc + wn * lift
                else:
                    q = p
                row.append(bm.verts.new(q))
            verts.append(row)
        for j in range(nv):
            for i in range(nu):
                quad = (verts[j][i], verts[j][i + 1], verts[j + 1][i + 1], verts[j + 1][i])
                f = bm.faces.new(quad)
                # face the way the sticker is seen from (against the cast direction)
                fn = (quad[1].co - quad[0].co).cross(quad[3].co - quad[0].co)
                uvs = ((i / nu, j / nv), ((i + 1) / nu, j / nv), ((i + 1) / nu, (j + 1) / nv),
                       (i / nu, (j + 1) / nv))
                if fn.dot(d) > 0:
                    f.normal_flip()
                for loop in f.loops:
                    k = quad.index(loop.vert)
                    loop[uv].uv = uvs[k]
    ob = _object_from_bmesh(name, bm, mat)
    return smooth(ob, 80.0)


def single_sided(exclude=()):
    """Back faces culled on every material but those named in `exclude` (thin parts seen from
    both sides); Blender's default exports every material double-sided."""
    for m in bpy.data.materials:
        m.use_backface_culling = m.name not in exclude


def print_triangles():
    """Prints each mesh object's triangle count (the export prints the total)."""
    for ob in sorted(bpy.data.objects, key=lambda o: o.name):
        if ob.type == "MESH":
            print("  %-12s %5d triangles" % (ob.name, triangle_count([ob])))
