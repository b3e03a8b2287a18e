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
