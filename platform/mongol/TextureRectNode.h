#pragma once

#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGImageNode>
#include <QSGRendererInterface>
#include <QSGTextureMaterial>

#include <memory>

// A texture drawn in a rectangle, owning its texture. Under the software renderer it is the
// window's own image node, the only kind that renderer draws; under the others a geometry node
// with the plain texture material alone. An image node switches to a second, opaque material
// whenever it is fully opaque, and with the shader programs each material brings (one for
// every blending state it is drawn with) comes memory a software OpenGL keeps per program;
// the plain material draws the same pixels at full opacity.
class TextureRectNode final : public QSGNode {
public:
    explicit TextureRectNode(QQuickWindow* window) {
        if (window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
            _image = window->createImageNode();
            return;
        }
        _geometry = std::make_unique<QSGGeometry>(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4);
        _drawn = new QSGGeometryNode;
        _drawn->setGeometry(_geometry.get());
        _drawn->setMaterial(&_material);
    }
    ~TextureRectNode() override {
        // The drawing node goes before the texture, material and geometry it points to.
        delete _image;
        delete _drawn;
    }

    // Draws `texture` (taken over) in `rect` with `filtering`. A node is added to the tree only
    // once it has its texture and place: the software renderer looks at it at once.
    void set(std::unique_ptr<QSGTexture> texture, const QRectF& rect, QSGTexture::Filtering filtering) {
        texture->setFiltering(filtering);
        QSGNode* drawing = nullptr;
        if (_image) {
            _image->setTexture(texture.get());
            _image->setFiltering(filtering);
            drawing = _image;
        } else {
            _material.setTexture(texture.get());
            _material.setFiltering(filtering);
            _drawn->markDirty(QSGNode::DirtyMaterial);
            // The new texture's part of its atlas may differ: the geometry is laid out again.
            _rect = QRectF();
            drawing = _drawn;
        }
        // The one drawn before goes only now that nothing points to it.
        _texture = std::move(texture);
        setRect(rect);
        if (!drawing->parent())
            appendChildNode(drawing);
    }
    void setRect(const QRectF& rect) {
        if (_image) {
            _image->setRect(rect);
            return;
        }
        if (rect == _rect)
            return;
        _rect = rect;
        QSGGeometry::updateTexturedRectGeometry(_geometry.get(), rect,
                                                _texture ? _texture->normalizedTextureSubRect() : QRectF(0, 0, 1, 1));
        _drawn->markDirty(QSGNode::DirtyGeometry);
    }

private:
    QSGImageNode* _image = nullptr;
    QSGGeometryNode* _drawn = nullptr;
    std::unique_ptr<QSGGeometry> _geometry;
    QSGTextureMaterial _material;
    std::unique_ptr<QSGTexture> _texture;
    QRectF _rect;
};
