"""Mesh building for the cars and the sea-floor pieces, run inside Blender.

A `Part` gathers many primitives into one mesh object, each face tagged with its material, so a
car's body is one node with a few submeshes instead of dozens of nodes (fewer draws per car, and
the level draws many of them). Faces get box-projected UVs (metres times `uv_scale`) unless a
primitive writes its own (the tyre's tread runs u around the wheel, v across it).

Everything is built from fixed numbers or a seeded random.Random, so the export is the same
bytes every run.
"""
import math
import random

import bmesh
import bpy
from mathutils import Matrix, Vector

import artlib


def place(location=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1)):
    """A matrix: scale, then rotate (x, y, z radians, in that order), then move."""
    from mathutils import Euler
    return (Matrix.Translation(location) @ Euler(rotation).to_matrix().to_4x4()
            @ Matrix.Diagonal((*scale, 1.0)))


class Part:
    def __init__(self, name, uv_scale=0.5):
        self.name = name
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.new("UVMap")
        self.mats = []
        self.uv_scale = uv_scale
        self.own_uv = set()

    def _mat(self, mat):
        if mat not in self.mats:
            self.mats.append(mat)
        return self.mats.index(mat)

    def _faces(self, verts):
        faces = set()
        for v in verts:
            faces.update(v.link_faces)
        return faces

    def _tag(self, verts, mat):
        i = self._mat(mat)
        faces = self._faces(verts)
        for f in faces:
            f.material_index = i
        return faces

    def box(self, size, mat, location=(0, 0, 0), rotation=(0, 0, 0), bevel=0.0, taper=None):
        """A box; `taper` (x, y) scales its top face, for wedges and sloped cabins; `bevel` rounds
        its edges in one segment."""
        verts = bmesh.ops.create_cube(self.bm, size=1.0)["verts"]
        for v in verts:
            if taper is not None and v.co.z > 0:
                v.co.x *= taper[0]
                v.co.y *= taper[1]
            v.co.x *= size[0]
            v.co.y *= size[1]
            v.co.z *= size[2]
        if bevel > 0:
            self.bm.edges.index_update()
            edges = sorted({e for v in verts for e in v.link_edges}, key=lambda e: e.index)
            res = bmesh.ops.bevel(self.bm, geom=verts + edges, offset=bevel, segments=1, affect="EDGES",
                                  profile=0.5)
            self.bm.verts.index_update()
            verts = sorted({v for f in res["faces"] for v in f.verts} | set(v for v in verts if v.is_valid),
                           key=lambda v: v.index)
        bmesh.ops.transform(self.bm, matrix=place(location, rotation), verts=verts)
        return self._tag(verts, mat)

    def cylinder(self, r1, r2, depth, mat, location=(0, 0, 0), rotation=(0, 0, 0), segments=12, caps=True):
        """A cylinder or cone along its own z."""
        verts = bmesh.ops.create_cone(self.bm, cap_ends=caps, segments=segments, radius1=r1, radius2=r2,
                                      depth=depth)["verts"]
        bmesh.ops.transform(self.bm, matrix=place(location, rotation), verts=verts)
        return self._tag(verts, mat)

    def ball(self, radius, mat, location=(0, 0, 0), scale=(1, 1, 1), subdivisions=1):
        verts = bmesh.ops.create_icosphere(self.bm, subdivisions=subdivisions, radius=radius)["verts"]
        bmesh.ops.transform(self.bm, matrix=place(location, (0, 0, 0), scale), verts=verts)
        return self._tag(verts, mat)

    def lathe(self, profile, mat, matrix=Matrix(), segments=16, closed=False, v_range=(0.0, 1.0)):
        """Turns `profile` [(radius, z), ...] about the z axis. UV u runs around (0..1), v along the
        profile (v_range). `closed` joins the last point back to the first (a tyre's section)."""
        rings = []
        for i in range(segments + 1):
            a = 2 * math.pi * i / segments
            if i < segments:
                rings.append([self.bm.verts.new(matrix @ Vector((r * math.cos(a), r * math.sin(a), z)))
                              for r, z in profile])
            else:
                rings.append(rings[0])
        n = len(profile) + (1 if closed else 0)
        faces = []
        index = self._mat(mat)
        for i in range(segments):
            a, b = rings[i], rings[i + 1]
            for k in range(n - 1):
                k2 = (k + 1) % len(profile)
                if a[k].co == a[k2].co:
                    continue
                f = self.bm.faces.new((a[k], b[k], b[k2], a[k2]))
                f.material_index = index
                v0 = v_range[0] + (v_range[1] - v_range[0]) * k / (n - 1)
                v1 = v_range[0] + (v_range[1] - v_range[0]) * (k + 1) / (n - 1)
                for loop, uv in zip(f.loops, ((i / segments, v0), ((i + 1) / segments, v0),
                                              ((i + 1) / segments, v1), (i / segments, v1))):
                    loop[self.uv].uv = uv
                self.own_uv.add(f)
                faces.append(f)
        return faces

    def polygon(self, points, mat, cap_bottom=True):
        """A flat polygon [(x, y, z), ...] (counter-clockwise seen from its front)."""
        vs = [self.bm.verts.new(p) for p in points]
        f = self.bm.faces.new(vs)
        f.material_index = self._mat(mat)
        return {f}

    def crumple(self, rnd, amount, keep_below=None):
        """Dents every vertex by up to `amount` metres (a wreck), from a seeded random."""
        self.bm.verts.ensure_lookup_table()
        for v in self.bm.verts:
            if keep_below is not None and v.co.z < keep_below:
                continue
            v.co += Vector((rnd.uniform(-1, 1), rnd.uniform(-1, 1), rnd.uniform(-1, 0.3))) * amount

    def finish(self, location=(0, 0, 0), smooth_angle=None):
        """The mesh object; faces without their own UVs are box-projected."""
        bmesh.ops.remove_doubles(self.bm, verts=list(self.bm.verts), dist=1e-5)
        bmesh.ops.dissolve_degenerate(self.bm, dist=1e-6, edges=list(self.bm.edges))
        bmesh.ops.recalc_face_normals(self.bm, faces=list(self.bm.faces))
        self.bm.normal_update()
        for f in self.bm.faces:
            if f in self.own_uv:
                continue
            n = f.normal
            ax = max(range(3), key=lambda i: abs(n[i]))
            u, v = [(1, 2), (0, 2), (0, 1)][ax]
            for loop in f.loops:
                co = loop.vert.co
                loop[self.uv].uv = (co[u] * self.uv_scale, co[v] * self.uv_scale)
        me = bpy.data.meshes.new(self.name)
        self.bm.to_mesh(me)
        self.bm.free()
        for m in self.mats:
            me.materials.append(m)
        ob = bpy.data.objects.new(self.name, me)
        bpy.context.scene.collection.objects.link(ob)
        ob.location = location
        if smooth_angle is not None:
            artlib.smooth(ob, smooth_angle)
        return ob


def wheel(name, radius, width, location, tyre, rim, segments=14, hub=None):
    """A wheel node centred on `location`, its axle along x: a tyre (u around, v across the tread)
    and a dished rim on both faces."""
    p = Part(name)
    w = width / 2
    r = radius
    section = [(r * 0.66, -w), (r * 0.92, -w), (r, -w * 0.6), (r, w * 0.6), (r * 0.92, w), (r * 0.66, w)]
    m = place(rotation=(0, math.pi / 2, 0))
    p.lathe(section, tyre, m, segments)
    for side in (-1, 1):
        rim_profile = [(r * 0.66, side * w), (r * 0.5, side * w * 0.6), (r * 0.18, side * w * 0.75),
                       (0.0, side * w * 0.8)]
        if side < 0:
            rim_profile.reverse()
        p.lathe(rim_profile, rim, m, segments // 2 if segments > 8 else segments)
    if hub is not None:
        p.cylinder(r * 0.12, r * 0.04, r * 0.5, hub, rotation=(0, math.pi / 2, 0), segments=6,
                   location=(0, 0, 0))
    return p.finish(location, smooth_angle=50)


def noisy_rock(p, rnd, mat, radius=1.0, squash=(1.0, 1.0, 1.0), jag=0.25, floor=-0.55, subdivisions=3,
               location=(0, 0, 0)):
    """An irregular boulder: an icosphere pushed in and out along a few random directions (facets,
    not fuzz), squashed, and cut flat underneath so it sits on the sea floor."""
    faces = p.ball(radius, mat, subdivisions=subdivisions)
    p.bm.verts.index_update()
    verts = sorted({v for f in faces for v in f.verts}, key=lambda v: v.index)  # a fixed order for the random
    dirs = [Vector((rnd.uniform(-1, 1), rnd.uniform(-1, 1), rnd.uniform(-0.5, 1))).normalized() for _ in range(7)]
    cuts = [rnd.uniform(0.55, 0.9) for _ in dirs]
    for v in verts:
        d = v.co.normalized()
        k = 1.0 + rnd.uniform(-jag, jag) * 0.35
        # Planes that slice the sphere give it faces like a broken stone.
        for n, c in zip(dirs, cuts):
            h = d.dot(n)
            if h > c:
                k = min(k, c / h)
        v.co = d * radius * k
        v.co.x *= squash[0]
        v.co.y *= squash[1]
        v.co.z *= squash[2]
        v.co.z = max(v.co.z, floor)
        v.co += Vector(location)
    return faces
